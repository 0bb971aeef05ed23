// SdlDevice's text on SDL's dummy video driver: glyph sizes and advances at
// 96 dpi, the text's colour, and each glyph rendered once per size.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_screen_fixture.h"

namespace tavrin {
namespace {

using namespace test;

// Ink of the text's first glyph and of its second, which must be the same
// picture moved right by the advance.
void ExpectSecondGlyphAdvancedBy(SdlDevice& dev, int points, const std::u32string& twoSame,
                                 int advance) {
  // The helper runs several times per test, so each failure is labelled with the size and advance
  // it came from.
  SCOPED_TRACE(testing::Message() << points << " points, advance " << advance);
  // Clearing first keeps ink from an earlier call out of this call's ink boxes.
  dev.ClearBackBuffer();
  dev.SetForeColor(kWhite);
  dev.SetFontSize(points);
  const int x = 20, y = 30;
  dev.DrawText(x, y, twoSame);
  // Twice the advance plus 8 pixels of slack, so the region holds both glyphs: advance 16 at x 20
  // gives cell 40 and a region 100 wide and 70 high.
  const int cell = advance * 2 + 8;
  // The region starts at the screen's corner, so its coordinates and those of its ink boxes are
  // the screen's.
  Region r(dev, 0, 0, x + cell * 2, y + cell);
  // The first glyph's ink is looked for in columns up to x + advance and the second's from there
  // on. At advance 8 the split falls at column 28.
  const Region::Box first = r.InkBox(0, x + advance);
  const Region::Box second = r.InkBox(x + advance, x + cell * 2);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_GE(first.left, x) << "nothing left of the text's corner";
  EXPECT_GE(first.top, y) << "nothing above the text's corner";
  // Both edges moving by exactly the advance, with equal top and bottom, shows the second box is
  // the first one shifted right. The loop below then compares every pixel.
  EXPECT_EQ(second.left - first.left, advance);
  EXPECT_EQ(second.right - first.right, advance);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(second.bottom, first.bottom);
  for (int yy = first.top; yy <= first.bottom; ++yy) {
    for (int xx = first.left; xx <= first.right; ++xx) {
      // ASSERT returns from the helper at the first differing pixel, so a bad glyph reports once
      // rather than for every pixel.
      ASSERT_EQ(r.At(xx, yy), r.At(xx + advance, yy)) << "pixel " << xx << ',' << yy;
    }
  }
}

// At 96 dpi a point is 96/72 pixels, so a full-width glyph advances 16 pixels at 12 points and 32
// at 24, and a half-width glyph advances half of that.
TEST_F(SdlScreen, GlyphsAdvanceByTheirWidthAtNinetySixDotsPerInch) {
  ExpectSecondGlyphAdvancedBy(dev, 12, U"AA", 8);    // half-width at 12 points
  ExpectSecondGlyphAdvancedBy(dev, 12, U"ああ", 16);  // full-width at 12 points
  ExpectSecondGlyphAdvancedBy(dev, 24, U"ww", 16);
  ExpectSecondGlyphAdvancedBy(dev, 24, U"漢漢", 32);
  // 41 × 96 / 72 = 54.67, so the expected advance is the nearest whole pixel.
  ExpectSecondGlyphAdvancedBy(dev, 41, U"問問", 55);  // 41 points are 54.7 pixels
  // New glyphs after other sizes: the one font is set back to each size.
  ExpectSecondGlyphAdvancedBy(dev, 12, U"字字", 16);
  // Half-width at 24 points: 16 pixels, after the font was last set to 12.
  ExpectSecondGlyphAdvancedBy(dev, 24, U"ZZ", 16);
}

TEST_F(SdlScreen, TwelvePointTextIsSixteenPixelsHigh) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(12);
  // A full-width ideograph, a bar, the descenders of g and j and a capital with a ring above give
  // the box the tallest and the lowest ink.
  dev.DrawText(100, 200, U"漢|gjÅ");
  Region r(dev, 90, 180, 80, 60);
  const Region::Box box = r.InkBox();
  EXPECT_GE(box.top, 200);
  EXPECT_LE(box.top, 201);
  // The tallest glyphs fill the 16 rows; descenders may touch one more.
  EXPECT_GE(box.bottom, 215);
  EXPECT_LE(box.bottom, 216);
  EXPECT_EQ(box.left, 100 + 0) << "漢 starts at the corner";
  // The ideograph takes 16 columns and each of the four half-width glyphs 8, so the ink ends by
  // column 147.
  EXPECT_LE(box.right, 100 + 16 + 4 * 8 - 1);

  dev.ClearBackBuffer();
  dev.DrawText(100, 200, U"漢");
  const Region::Box one = Region(dev, 90, 180, 40, 60).InkBox();
  // One ideograph alone fills 14 to 16 of the 16 rows of a 12-point line.
  EXPECT_GE(one.height(), 14);
  EXPECT_LE(one.height(), 16);
}

TEST_F(SdlScreen, TheUnderscoreStaysVisibleAtTwelvePoints) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(12);
  dev.DrawText(10, 10, U"_");
  // The underscore is only a low stroke, so any ink at all shows its rows were kept.
  EXPECT_FALSE(Region(dev, 0, 0, 30, 40).InkBox().empty());
}

TEST_F(SdlScreen, TextTakesTheForeColourOnly) {
  dev.SetForeColor(kRed);
  dev.SetFontSize(24);
  // The full block gives solid strokes, so many pixels are covered completely.
  dev.DrawText(0, 0, U"■漢字");
  Region r(dev, 0, 0, 100, 40);
  int solid = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 100; ++x) {
      const Rgb p = r.At(x, y);
      // A pixel with green or blue in it would mean the glyph was coloured or blended with
      // something other than the red fore colour. Only the red channel may vary at the strokes'
      // edges.
      ASSERT_EQ(p.g, 0) << x << ',' << y;
      ASSERT_EQ(p.b, 0) << x << ',' << y;
      if (p == kRed) ++solid;
    }
  }
  EXPECT_GT(solid, 100) << "the strokes' cores are the fore colour itself";
}

TEST_F(SdlScreen, GlyphsAreRenderedOncePerSizeAndReusedInLaterFrames) {
  auto frame = [&] {
    dev.ClearBackBuffer();
    dev.SetFontSize(12);
    dev.SetForeColor(kWhite);
    dev.DrawText(0, 0, U"↑↓:選択　Enter:決定");
    dev.SetForeColor(kRed);
    // The same characters at the same size in red must come from the glyphs already cached in
    // white, so the cache does not depend on colour.
    dev.DrawText(0, 20, U"Enter:決定");  // the same glyphs in another colour
    dev.SetFontSize(41);
    dev.DrawText(0, 40, U"タイピング");
    dev.Flip();
  };
  frame();
  // The three counters are taken after one frame, and the later frames must leave them unchanged.
  const std::size_t glyphs = dev.CachedGlyphs();
  const std::size_t bytes = dev.GlyphCoverageBytes();
  const std::size_t fonts = dev.FontSizes();
  // Sizes 12 and 41 are the only two used.
  EXPECT_EQ(fonts, 2u);
  // One glyph per distinct character with ink: twelve at 12 points (the
  // ideographic space has none), five kana at 41.
  EXPECT_EQ(glyphs, std::u32string(U"↑↓:選択Enter決定").size() + 5);
  frame();
  frame();
  EXPECT_EQ(dev.CachedGlyphs(), glyphs) << "nothing rendered after the first frame";
  EXPECT_EQ(dev.GlyphCoverageBytes(), bytes);
  EXPECT_EQ(dev.FontSizes(), fonts);

  dev.SetFontSize(13);
  dev.DrawText(0, 0, U"E");
  // E is already cached at 12 points, yet size 13 adds one font and one glyph.
  EXPECT_EQ(dev.FontSizes(), fonts + 1) << "a new size has glyphs of its own";
  EXPECT_EQ(dev.CachedGlyphs(), glyphs + 1);
}

TEST_F(SdlScreen, HundredsOfGlyphsOfOneSizeEachStayAsFirstDrawn) {
  dev.SetForeColor(kWhite);
  dev.SetFontSize(24);
  std::u32string many;
  // Builds 400 consecutive code points starting at U+4E00.
  for (char32_t c = U'一'; many.size() < 400; ++c) many += c;
  auto picture = [&](char32_t c) {
    dev.ClearBackBuffer();
    dev.DrawText(0, 0, std::u32string(1, c));
    std::vector<Rgb> pixels;
    // 36 × 36 pixels hold one 24-point ideograph, whose advance is 32.
    Region r(dev, 0, 0, 36, 36);
    for (int y = 0; y < 36; ++y) {
      for (int x = 0; x < 36; ++x) pixels.push_back(r.At(x, y));
    }
    return pixels;
  };
  const auto first = picture(many.front());
  // Twenty strings of 20 characters put all 400 glyphs into the cache after the first one was
  // captured.
  for (std::size_t i = 0; i < many.size(); i += 20) dev.DrawText(0, 0, many.substr(i, 20));
  EXPECT_EQ(dev.CachedGlyphs(), many.size());
  // The first glyph, cached before 399 others, must still draw pixel for pixel as it did.
  EXPECT_EQ(picture(many.front()), first) << "the first glyph is untouched";
  const auto last = picture(many.back());
  // The capture is not entirely black, so the 400th glyph drew some ink.
  EXPECT_NE(std::count(last.begin(), last.end(), kBlack), static_cast<long>(last.size()))
      << "the last glyph draws";
}

TEST_F(SdlScreen, TextMayLieOffTheScreenAndSizesBelowOneDrawNothing) {
  dev.SetForeColor(kWhite);
  // 164 points are about 219 pixels a glyph. The first string starts far off the top left, and the
  // second runs off the bottom right of the 640 × 480 screen.
  dev.SetFontSize(164);
  EXPECT_NO_THROW(dev.DrawText(-500, -100, U"タイピング"));
  EXPECT_NO_THROW(dev.DrawText(630, 470, U"タイピング"));
  dev.ClearBackBuffer();
  dev.SetFontSize(0);
  // Size 0 is stored and reported as set, but drawing at that size leaves no ink.
  EXPECT_EQ(dev.FontSize(), 0);
  EXPECT_NO_THROW(dev.DrawText(10, 10, U"A"));
  EXPECT_TRUE(Region(dev, 0, 0, 40, 40).InkBox().empty());
}

}  // namespace
}  // namespace tavrin
