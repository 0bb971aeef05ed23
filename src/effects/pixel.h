#pragma once
// Where a spark or a warp dot is drawn: its position rounded to the nearest
// pixel, halves to the even neighbour, as every position of the game is.

#include <algorithm>
#include <cmath>

#include "state/rounding.h"

namespace tavrin {

// A spark thrown by many misses within one frame can end up absurdly far off
// the screen; its drawn position is held inside a range every backend takes.
inline constexpr double kFarOffScreen = 1 << 20;

inline int PixelOf(double v) {
  if (std::isnan(v)) return 0;
  return RoundHalfEven(std::clamp(v, -kFarOffScreen, kFarOffScreen));
}

}  // namespace tavrin
