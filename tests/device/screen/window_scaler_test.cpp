// The screen scaled onto a window of any size: placed at 4:3 between bars,
// nearest-neighbour, and only the changed rows scaled again.

#include "device/screen/window_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace tavrin {

std::ostream& operator<<(std::ostream& os, const WindowBox& b) {
  return os << '(' << b.x << ',' << b.y << ") " << b.width << 'x' << b.height;
}

namespace {

TEST(PlaceScreen, AsLargeAsFitsAtFourToThreeCentred) {
  struct Case {
    int width, height;
    Placement expected;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},     {1024, 768, {0, 0, 1024, 768}},
      {1280, 1024, {0, 32, 1280, 960}}, {1920, 1080, {240, 0, 1440, 1080}},
      {641, 480, {0, 0, 640, 480}},     {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const Placement p = PlaceScreen(c.width, c.height);
    EXPECT_EQ(p.x, c.expected.x) << c.width << 'x' << c.height;
    EXPECT_EQ(p.y, c.expected.y) << c.width << 'x' << c.height;
    EXPECT_EQ(p.width, c.expected.width) << c.width << 'x' << c.height;
    EXPECT_EQ(p.height, c.expected.height) << c.width << 'x' << c.height;
  }
}

// The name field's box follows the screen wherever the window shows it.
TEST(ScreenBoxInWindow, ScaledAndLetterboxedAsTheScreen) {
  struct Case {
    int width, height;
    WindowBox expected;
  };
  const Case cases[] = {
      {640, 480, {240, 140, 320, 52}},    // the screen itself
      {1280, 960, {480, 280, 640, 104}},  // twice as large
      {1024, 768, {384, 224, 512, 84}},   // 1.6 times: rows 224 to 307 show screen rows 140 to 191
      {1920, 1080, {780, 315, 720, 117}}, // pillarboxed: 2.25 times, 240 pixels of bar on the left
      {640, 960, {240, 380, 320, 52}},    // letterboxed above and below
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenBoxInWindow(240, 140, 560, 192, c.width, c.height), c.expected) << c.width << "x" << c.height;
  }
}

class Window {
 public:
  Window(int w, int h) : width(w), pixels(static_cast<std::size_t>(w) * h, 0xDEADBEEFu) {}
  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int width;
  std::vector<Pixel> pixels;
};

TEST(WindowScaler, EveryWindowPixelShowsTheNearestScreenPixel) {
  Canvas canvas;
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) canvas.Point(x, y, PackedPixel(x & 0xFF, x >> 8, y & 0xFF));
  }
  // Enlarged, as large, and smaller: a window resized below 640 x 480.
  for (auto [w, h] : {std::pair{1024, 768}, {1920, 1080}, {800, 600}, {1366, 768}, {641, 481}, {640, 480},
                      {400, 300}, {97, 50}}) {
    SCOPED_TRACE(testing::Message() << w << 'x' << h);
    WindowScaler scaler;
    scaler.Fit(w, h);
    Window window(w, h);
    scaler.ClearBars(window.pixels.data(), w);
    const RowSpan rows = scaler.Scale(canvas, RowSpan{0, 480}, window.pixels.data(), w);
    const Placement p = scaler.Where();
    EXPECT_EQ(rows.first, p.y);
    EXPECT_EQ(rows.last, p.y + p.height);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
        const Pixel expected =
            inside ? canvas.At((x - p.x) * 640 / p.width, (y - p.y) * 480 / p.height) : Pixel{0};
        ASSERT_EQ(window.At(x, y), expected) << x << ',' << y;
      }
    }
  }
}

TEST(WindowScaler, ScalingOnlyTheChangedRowsGivesTheSameWindowAsScalingAll) {
  std::mt19937 random(7);
  Canvas canvas;
  WindowScaler scaler;
  scaler.Fit(1280, 1024);
  Window incremental(1280, 1024);
  scaler.ClearBars(incremental.pixels.data(), 1280);
  scaler.Scale(canvas, RowSpan{0, 480}, incremental.pixels.data(), 1280);
  for (int frame = 0; frame < 30; ++frame) {
    const int y = static_cast<int>(random() % 480);
    const int x = static_cast<int>(random() % 640);
    const int rows = 1 + static_cast<int>(random() % 5);
    canvas.FillRect(x, y, x + 1 + static_cast<int>(random() % 50), y + rows,
                    PackedPixel(random() & 0xFF, random() & 0xFF, random() & 0xFF));
    const RowSpan written = scaler.Scale(canvas, RowSpan{y, std::min(y + rows, 480)}, incremental.pixels.data(), 1280);
    EXPECT_LE(written.last - written.first, 2 * 5 + 2) << "only the changed rows";
  }
  Window whole(1280, 1024);
  scaler.ClearBars(whole.pixels.data(), 1280);
  scaler.Scale(canvas, RowSpan{0, 480}, whole.pixels.data(), 1280);
  EXPECT_EQ(incremental.pixels, whole.pixels);
}

// The box the input method is told is exactly where the scaler draws that
// box of the screen, in windows of any size: not a pixel off.
TEST(ScreenBoxInWindow, CoversExactlyTheWindowPixelsThatShowTheBox) {
  struct Box {
    int x1, y1, x2, y2;
  };
  const Box boxes[] = {{240, 140, 560, 192},  // the name field
                       {0, 0, 640, 480},      // the whole screen
                       {3, 5, 7, 477}};       // narrow and tall, off the even columns
  const std::pair<int, int> windows[] = {
      {640, 480},  {678, 546},  {800, 600},  {1024, 768}, {1280, 720},  {1280, 800},  {1366, 768},
      {1440, 900}, {1600, 900}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {1001, 700}, {641, 481},
      {900, 1000}, {333, 250},  {97, 50}};
  for (const Box& b : boxes) {
    Canvas canvas;
    canvas.Clear(0);
    canvas.FillRect(b.x1, b.y1, b.x2, b.y2, PackedPixel(255, 255, 255));
    for (auto [w, h] : windows) {
      SCOPED_TRACE(testing::Message() << "box " << b.x1 << ',' << b.y1 << ' ' << w << 'x' << h);
      WindowScaler scaler;
      scaler.Fit(w, h);
      Window window(w, h);
      scaler.ClearBars(window.pixels.data(), w);
      scaler.Scale(canvas, RowSpan{0, 480}, window.pixels.data(), w);
      WindowBox shown{w, h, 0, 0};
      int right = -1, bottom = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (window.At(x, y) == 0) continue;
          shown.x = std::min(shown.x, x);
          shown.y = std::min(shown.y, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
      const WindowBox told = ScreenBoxInWindow(b.x1, b.y1, b.x2, b.y2, w, h);
      if (right < 0) {  // too small a window to show the box at all
        EXPECT_TRUE(told.width == 0 || told.height == 0) << told;
        continue;
      }
      shown.width = right + 1 - shown.x;
      shown.height = bottom + 1 - shown.y;
      EXPECT_EQ(told, shown);
    }
  }
}

}  // namespace
}  // namespace tavrin
