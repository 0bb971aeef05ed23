// The message boxes' warning sign, drawn by the game itself.

#include "device/dialog/warning_sign.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

constexpr Pixel kUntouched = PackedPixel(255, 0, 255);

TEST(WarningSign, AYellowTriangleWithADarkRimAndMarkInsideItsSquare) {
  Canvas canvas;
  canvas.Clear(kUntouched);
  DrawWarningSign(canvas, 100, 50, 32);
  struct Spot {
    int x, y;
    Pixel colour;
  };
  const Spot spots[] = {
      {10, 24, kWarningSignBody},  {21, 24, kWarningSignBody},  // either side of the mark
      {16, 15, kWarningSignMark},                               // the bar
      {16, 24, kWarningSignMark},                               // the dot
      {16, 20 + 8, kWarningSignRim},                            // the rim along the base
      {0, 0, kUntouched},          {31, 0, kUntouched},  // beside the apex
      {0, 31, kUntouched},         {31, 31, kUntouched},  // below the base
  };
  for (const Spot& s : spots) {
    EXPECT_EQ(canvas.At(100 + s.x, 50 + s.y), s.colour) << s.x << ", " << s.y;
  }
  // Nothing outside the square.
  for (int y = 0; y < Canvas::kHeight; ++y) {
    for (int x = 0; x < Canvas::kWidth; ++x) {
      if (x >= 100 && x < 132 && y >= 50 && y < 82) continue;
      ASSERT_EQ(canvas.At(x, y), kUntouched) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace tavrin
