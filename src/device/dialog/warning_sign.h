#pragma once
// The warning sign of the message boxes, drawn by the game itself: a yellow
// triangle with a dark rim and a dark exclamation mark, edges smoothed.

#include "device/screen/canvas.h"

namespace tavrin {

inline constexpr Pixel kWarningSignBody = PackedPixel(255, 204, 0);
inline constexpr Pixel kWarningSignRim = PackedPixel(153, 102, 0);
inline constexpr Pixel kWarningSignMark = PackedPixel(32, 32, 32);

// Draws the sign filling the square of `size` pixels whose top-left corner is
// (left, top): the triangle's base along the bottom, its apex at the middle
// of the top.
void DrawWarningSign(Canvas& canvas, int left, int top, int size);

}  // namespace tavrin
