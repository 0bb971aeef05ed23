#pragma once
// Where a spark or a warp dot is drawn: its position rounded to the nearest
// pixel, halves to the even neighbour, as every position of the game is.
// Effects keep their own helper so they do not depend on the play logic.

#include <cmath>

namespace tavrin {

// A spark thrown by many misses within one frame can end up absurdly far off
// the screen; its drawn position is held inside a range every backend takes.
inline constexpr double kFarOffScreen = 1 << 20;

inline int PixelOf(double v) {
  if (std::isnan(v)) return 0;
  if (v > kFarOffScreen) return static_cast<int>(kFarOffScreen);
  if (v < -kFarOffScreen) return -static_cast<int>(kFarOffScreen);
  double whole = std::floor(v);
  double part = v - whole;  // exact: v came from a float
  if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return static_cast<int>(whole);
}

}  // namespace tavrin
