// The screen in memory: blending glyph coverage, lines and boxes.

#include "device/screen/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace tavrin {
namespace {

constexpr Pixel kRed = PackedPixel(255, 0, 0);
constexpr Pixel kBlue = PackedPixel(0, 0, 255);
constexpr Pixel kWhite = PackedPixel(255, 255, 255);

// One coverage value throughout; the off-screen test shows such a mask's corner lands on the given
// point.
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
  // Each channel becomes colour * a + under * (255 - a), over 255, rounded to nearest: for alpha
  // 100 the red channel is (200 * 100 + 10 * 155) / 255 = 84.51, giving 85.
  const Case cases[] = {
      {255, kBlue, kRed, kRed},                          // full coverage is the colour itself
      {0, kBlue, kRed, kBlue},                           // none leaves the pixel
      {128, kBlue, kRed, PackedPixel(128, 0, 127)},          // 255*128/255, 255*127/255
      {1, PackedPixel(0, 0, 0), kWhite, PackedPixel(1, 1, 1)},   // 255/255
      {254, kWhite, PackedPixel(0, 0, 0), PackedPixel(1, 1, 1)},  // 255*1/255
      {100, PackedPixel(10, 20, 30), PackedPixel(200, 150, 100), PackedPixel(85, 71, 57)},
  };
  for (const Case& c : cases) {
    Canvas canvas;
    canvas.Clear(c.under);
    canvas.Blend(5, 5, SolidMask(1, 1, c.alpha), c.colour);
    EXPECT_EQ(canvas.At(5, 5), c.expected) << "alpha " << int{c.alpha};
  }
}

TEST(Canvas, EveryPixelOfAWideMaskBlendsAlikeWhateverItsNeighbours) {
  // Runs of four coverage values are blended together; each pixel must
  // still come out as if blended alone.
  GlyphMask mask;
  mask.width = 37;
  mask.height = 3;
  for (int i = 0; i < mask.width * mask.height; ++i) {
    // 37 is not a multiple of four, so rows end on partial runs and runs straddle rows.
    const int kind = (i / 4) % 3;  // empty, solid and mixed runs of four
    mask.alpha.push_back(static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : (i * 53) % 256));
  }
  Canvas canvas;
  for (int y = 0; y < 3; ++y) {
    // A different background at every pixel, so a blend that used a neighbour's background would
    // show.
    for (int x = 0; x < 40; ++x) canvas.Point(x, y, PackedPixel(x * 6, y * 80, 200 - x));
  }
  const Pixel ink = PackedPixel(250, 120, 7);
  canvas.Blend(1, 0, mask, ink);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      Canvas alone;
      // The lone canvas needs only this one background pixel to reproduce the blend.
      alone.Point(x + 1, y, PackedPixel((x + 1) * 6, y * 80, 200 - (x + 1)));
      alone.Blend(x + 1, y, SolidMask(1, 1, mask.alpha[y * mask.width + x]), ink);
      ASSERT_EQ(canvas.At(x + 1, y), alone.At(x + 1, y)) << x << ',' << y;
    }
  }
}

TEST(Canvas, AGlyphPartlyOffTheScreenDrawsItsVisiblePart) {
  Canvas canvas;
  const GlyphMask mask = SolidMask(10, 10, 255);
  canvas.Blend(-5, -5, mask, kRed);
  // The screen is 640 by 480: this mask covers 635 to 644 across, of which 635 to 639 remain.
  canvas.Blend(635, 475, mask, kBlue);
  canvas.Blend(-100, 0, mask, kWhite);  // wholly off
  canvas.Blend(0, 600, mask, kWhite);
  EXPECT_EQ(canvas.At(0, 0), kRed);
  EXPECT_EQ(canvas.At(4, 4), kRed);
  // A new canvas reads 0 wherever nothing was drawn.
  EXPECT_EQ(canvas.At(5, 5), 0u);
  EXPECT_EQ(canvas.At(639, 479), kBlue);
  EXPECT_EQ(canvas.At(634, 474), 0u);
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
  // From (10, 10) to (20, 15) x changes by ten, so the line has eleven pixels, both ends counted.
  EXPECT_EQ(drawn, 11) << "one pixel per column of the longer axis";

  canvas.Clear(0);
  // Each end lies half the int range out, so their difference still fits in an int; the lines must
  // cross the whole screen.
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
  // Right and bottom are excluded: the rectangle covers x from -10 to 2 and y from -10 to 1,
  // leaving columns 0 to 2 and rows 0 and 1 on screen.
  canvas.FillRect(-10, -10, 3, 2, kBlue);
  EXPECT_EQ(canvas.At(0, 0), kBlue);
  EXPECT_EQ(canvas.At(2, 1), kBlue);
  EXPECT_EQ(canvas.At(3, 1), 0u);
  EXPECT_EQ(canvas.At(2, 2), 0u);
  canvas.OutlineRect(630, 470, 700, 500, kRed);
  // The near sides at x 630 and y 470 run to the screen's edges.
  EXPECT_EQ(canvas.At(630, 470), kRed);
  EXPECT_EQ(canvas.At(630, 479), kRed);
  EXPECT_EQ(canvas.At(639, 470), kRed);
  EXPECT_EQ(canvas.At(631, 471), 0u) << "the far sides lie off the screen";
  // Left equal to right gives zero width, so nothing is drawn.
  canvas.FillRect(100, 100, 100, 200, kRed);  // no width: nothing
  EXPECT_EQ(canvas.At(100, 150), 0u);
}

}  // namespace
}  // namespace tavrin
