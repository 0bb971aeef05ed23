#pragma once
// How the screen's rows reach a window surface.

#include <SDL.h>

namespace tavrin {

// Whether a window surface has the screen's own layout (0x00RRGGBB in 32
// bits), so rows are scaled straight onto it. Any other, one with alpha
// among them, goes through a conversion that makes it opaque: the screen's
// pixels carry no alpha, and a compositor would show them as holes.
bool Is32BitXrgb(const SDL_PixelFormat* format);

}  // namespace tavrin
