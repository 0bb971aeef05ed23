#pragma once
// A raw window-system message for the key-translation tests, made where the
// window systems' headers cannot clash with the game's names.

#include <SDL.h>

namespace tavrin::test {

// A message whose window system is unknown: no key press of any kind.
const SDL_SysWMmsg& RawMessageOfNoWindowSystem();

}  // namespace tavrin::test
