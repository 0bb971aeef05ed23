#pragma once
// A failed SDL call as the backend reports it.

#include <SDL.h>

#include <string>

namespace tavrin {

// What failed, and SDL's own word on why.
inline std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace tavrin
