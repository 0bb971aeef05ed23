// The screen scaled onto a window of any size: placed at 4:3 between bars,
// nearest-neighbour, and only the changed rows scaled again.

#include "device/screen/window_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tavrin {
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

}  // namespace
}  // namespace tavrin
