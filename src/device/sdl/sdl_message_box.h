#pragma once
// The message boxes the game draws itself: a small modal window with the
// game's font, a warning sign, the message wrapped to the window and an OK
// button. It needs no X core fonts, which SDL's own box does.

#include <SDL.h>

#include <string>

#include "device/sdl/sdl_text.h"

namespace tavrin {

// Shows the box centred over `over` (the game window, transient for it and
// above it) or, with none, over the screen, and returns once it is closed:
// Enter, Space or Escape, a click on OK, or the window's close button. No key
// or click that closed it reaches the game afterwards. Starts the display
// for its own use if nobody has. Texts are UTF-8. Throws DeviceFailure when
// the box cannot be drawn (no display, the dummy or offscreen driver, no
// font), and then the caller falls back to something plainer.
void ShowDrawnMessageBox(SDL_Window* over, const std::string& caption, const std::string& message,
                         GlyphCache& glyphs);

}  // namespace tavrin
