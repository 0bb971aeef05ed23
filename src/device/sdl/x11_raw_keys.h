#pragma once
// Typed characters from the raw X key events, past any input method.

#include <SDL.h>

#include <string_view>
#include <vector>

#include "device/device.h"

namespace tavrin {

// The key-presses of one key as XLookupString gave it: its keysym and the
// Latin-1 text it makes. Control characters give none; a Unicode keysym
// without text gives its code point.
void AppendKeyCharacters(unsigned long keysym, std::string_view latin1, std::vector<InputEvent>& out);
// The key-presses of a raw window-system event: an X key press through
// XLookupString; any other event gives none.
void AppendRawKeyCharacters(const SDL_SysWMmsg& message, std::vector<InputEvent>& out);

}  // namespace tavrin
