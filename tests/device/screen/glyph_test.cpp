// A glyph's coverage trimmed to its ink, and blended where its cell puts it.

#include "device/screen/glyph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/screen/canvas.h"

namespace tavrin {
namespace {

constexpr Pixel kWhite = PackedPixel(255, 255, 255);

TEST(Glyph, AMaskIsTrimmedToItsInkAndKeepsItsPlaceInTheCell) {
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
  EXPECT_EQ(canvas.At(12, 21), PackedPixel(200, 200, 200));
  EXPECT_EQ(canvas.At(14, 23), kWhite);
  EXPECT_EQ(canvas.At(13, 22), 0u);

  const std::vector<std::uint8_t> blank(16, 0);
  EXPECT_TRUE(TrimmedMask(blank.data(), 4, 4, 4).alpha.empty());
}

}  // namespace
}  // namespace tavrin
