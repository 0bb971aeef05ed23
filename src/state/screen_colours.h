#pragma once
// The colours of the game's screen, named once for every folder that draws.
// The title's colour cycles are tables of their own (screens/title_screen).

#include "device/device.h"

namespace tavrin {

inline constexpr Rgb kWhite{255, 255, 255};
// The title's menu, the guides, the miss flash, the 10-question ranking's
// sparkles.
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};          // the typed part of the line
inline constexpr Rgb kReviewGreen{0, 127, 0};  // the result's REVIEW
// Perfect! in a 20-question game, the 20-question ranking's sparkles, the
// shooting star.
inline constexpr Rgb kPaleCyan{159, 255, 255};
inline constexpr Rgb kOrange{255, 127, 63};    // Perfect! in the other games
inline constexpr Rgb kDotGrey{127, 127, 127};  // the warp dots

}  // namespace tavrin
