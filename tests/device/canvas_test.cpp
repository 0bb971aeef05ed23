// The screen in memory: blending glyph coverage, lines, boxes, and scaling
// only the changed rows onto a window.

#include "device/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace tavrin {
namespace {

constexpr Pixel kRed = PixelOf(255, 0, 0);
constexpr Pixel kBlue = PixelOf(0, 0, 255);
constexpr Pixel kWhite = PixelOf(255, 255, 255);

GlyphMask SolidMask(int width, int height, std::uint8_t alpha) {
  GlyphMask mask;
  mask.width = width;
  mask.height = height;
  mask.alpha.assign(static_cast<std::size_t>(width) * height, alpha);
  return mask;
}

TEST(Canvas, CoverageBlendsTheColourOverWhatIsThereRoundingEachChannel) {
  struct Case {
    std::uint8_t alpha;
    Pixel under, colour, expected;
  };
  const Case cases[] = {
      {255, kBlue, kRed, kRed},                          // full coverage is the colour itself
      {0, kBlue, kRed, kBlue},                           // none leaves the pixel
      {128, kBlue, kRed, PixelOf(128, 0, 127)},          // 255*128/255, 255*127/255
      {1, PixelOf(0, 0, 0), kWhite, PixelOf(1, 1, 1)},   // 255/255
      {254, kWhite, PixelOf(0, 0, 0), PixelOf(1, 1, 1)},  // 255*1/255
      {100, PixelOf(10, 20, 30), PixelOf(200, 150, 100), PixelOf(85, 71, 57)},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.Clear(c.under);
    canvas.Blend(5, 5, SolidMask(1, 1, c.alpha), c.colour);
    EXPECT_EQ(canvas.At(5, 5), c.expected) << "alpha " << int{c.alpha};
  }
}

TEST(Canvas, AGlyphPartlyOffTheScreenDrawsItsVisiblePart) {
  Canvas canvas;
  const GlyphMask mask = SolidMask(10, 10, 255);
  canvas.Blend(-5, -5, mask, kRed);
  canvas.Blend(635, 475, mask, kBlue);
  canvas.Blend(-100, 0, mask, kWhite);  // wholly off
  canvas.Blend(0, 600, mask, kWhite);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_EQ(canvas.At(639, 479), kBlue);
  EXPECT_EQ(canvas.At(634, 474), 0u);
}

TEST(Canvas, AMaskIsTrimmedToItsInkAndKeepsItsPlaceInTheCell) {
  // A 6 x 5 cell with ink at (2,1) and (4,3).
  std::vector<std::uint8_t> cell(6 * 5, 0);
  cell[1 * 6 + 2] = 200;
  cell[3 * 6 + 4] = 255;
  const GlyphMask mask = TrimmedMask(cell.data(), 6, 5, 6);
  EXPECT_EQ(mask.left, 2);
  EXPECT_EQ(mask.top, 1);
  EXPECT_EQ(mask.width, 3);
  EXPECT_EQ(mask.height, 3);
  Canvas canvas;
  canvas.Blend(10, 20, mask, kWhite);
  EXPECT_EQ(canvas.At(12, 21), PixelOf(200, 200, 200));
  EXPECT_EQ(canvas.At(14, 23), kWhite);
  EXPECT_EQ(canvas.At(13, 22), 0u);

  const std::vector<std::uint8_t> blank(16, 0);
  EXPECT_TRUE(TrimmedMask(blank.data(), 4, 4, 4).alpha.empty());
}

TEST(Canvas, LinesIncludeBothEndsAndWildLinesEndQuickly) {
  Canvas canvas;
  canvas.Line(10, 10, 20, 15, kRed);
  EXPECT_EQ(canvas.At(10, 10), kRed);
  EXPECT_EQ(canvas.At(20, 15), kRed);
  int drawn = 0;
  for (int x = 0; x < 30; ++x) {
    for (int y = 0; y < 30; ++y) drawn += canvas.At(x, y) == kRed;
  }
  EXPECT_EQ(drawn, 11) << "one pixel per column of the longer axis";

  canvas.Clear(0);
  canvas.Line(INT_MIN / 2, 100, INT_MAX / 2, 100, kBlue);
  canvas.Line(320, INT_MIN / 2, 320, INT_MAX / 2, kBlue);
  for (int x : {0, 319, 639}) EXPECT_EQ(canvas.At(x, 100), kBlue) << x;
  for (int y : {0, 240, 479}) EXPECT_EQ(canvas.At(320, y), kBlue) << y;
  EXPECT_EQ(canvas.At(5, 101), 0u);

  canvas.Line(-50, -10, -5, -40, kRed);  // wholly off: nothing, no crash
  canvas.Line(700, 10, 900, 400, kRed);
  EXPECT_EQ(canvas.At(639, 10), 0u);
}

TEST(Canvas, RectanglesAreHalfOpenAndClipped) {
  Canvas canvas;
  canvas.FillRect(-10, -10, 3, 2, kBlue);
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  EXPECT_EQ(canvas.At(2, 1), kBlue);
  EXPECT_EQ(canvas.At(3, 1), 0u);
  EXPECT_EQ(canvas.At(2, 2), 0u);
  canvas.OutlineRect(630, 470, 700, 500, kRed);
  EXPECT_EQ(canvas.At(630, 470), kRed);
  EXPECT_EQ(canvas.At(630, 479), kRed);
  EXPECT_EQ(canvas.At(639, 470), kRed);
  EXPECT_EQ(canvas.At(631, 471), 0u) << "the far sides lie off the screen";
  canvas.FillRect(100, 100, 100, 200, kRed);  // no width: nothing
  EXPECT_EQ(canvas.At(100, 150), 0u);
}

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

TEST(ChangeTracker, TellsTheSpanOfRowsThatDifferFromTheLastFrame) {
  Canvas canvas;
  ChangeTracker tracker;
  RowSpan span = tracker.Take(canvas);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.last, 480) << "the first frame is new everywhere";
  EXPECT_TRUE(tracker.Take(canvas).empty());

  canvas.Point(7, 10, kRed);
  canvas.Point(600, 300, kRed);
  span = tracker.Take(canvas);
  EXPECT_EQ(span.first, 10);
  EXPECT_EQ(span.last, 301);
  EXPECT_TRUE(tracker.Take(canvas).empty());

  canvas.Point(0, 479, kBlue);
  span = tracker.Take(canvas);
  EXPECT_EQ(span.first, 479);
  EXPECT_EQ(span.last, 480);

  tracker.Forget();
  span = tracker.Take(canvas);
  EXPECT_EQ(span.first, 0);
  EXPECT_EQ(span.last, 480);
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
    for (int x = 0; x < Canvas::kWidth; ++x) canvas.Point(x, y, PixelOf(x & 0xFF, x >> 8, y & 0xFF));
  }
  for (auto [w, h] : {std::pair{1024, 768}, {1920, 1080}, {800, 600}}) {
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
  ChangeTracker tracker;
  WindowScaler scaler;
  scaler.Fit(1280, 1024);
  Window incremental(1280, 1024);
  scaler.ClearBars(incremental.pixels.data(), 1280);
  for (int frame = 0; frame < 30; ++frame) {
    const int y = static_cast<int>(random() % 480);
    const int x = static_cast<int>(random() % 640);
    canvas.FillRect(x, y, x + 1 + static_cast<int>(random() % 50), y + 1 + static_cast<int>(random() % 5),
                    PixelOf(random() & 0xFF, random() & 0xFF, random() & 0xFF));
    const RowSpan changed = tracker.Take(canvas);
    const RowSpan written = scaler.Scale(canvas, changed, incremental.pixels.data(), 1280);
    if (frame > 0) {
      EXPECT_LT(written.last - written.first, 1024) << "only the changed rows";
    }
  }
  Window whole(1280, 1024);
  scaler.ClearBars(whole.pixels.data(), 1280);
  scaler.Scale(canvas, RowSpan{0, 480}, whole.pixels.data(), 1280);
  EXPECT_EQ(incremental.pixels, whole.pixels);
}

}  // namespace
}  // namespace tavrin
