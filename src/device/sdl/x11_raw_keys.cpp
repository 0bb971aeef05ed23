// Typed characters from the raw X key events, past any input method: the key
// through XLookupString, as the keyboard layout and Shift make it.

#include "device/sdl/x11_raw_keys.h"

namespace tavrin {
// Named before Xlib comes in: its headers define KeyPress as a macro.
constexpr InputEvent::Kind kTypedCharacter = InputEvent::Kind::KeyPress;
}  // namespace tavrin

#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace tavrin {

void AppendKeyCharacters(unsigned long keysym, std::string_view latin1, std::vector<InputEvent>& out) {
  // Keysyms from 0x01000000 up stand for a Unicode code point; XLookupString
  // writes only Latin-1 text, so those come from the keysym itself.
  if (latin1.empty() && keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
    out.push_back({kTypedCharacter, static_cast<char32_t>(keysym - 0x01000000)});
    return;
  }
  for (unsigned char byte : latin1) {
    // Return, BackSpace, Escape and Tab make control characters: the first
    // three reach the game from their key-down, and Tab is no key of the game.
    if (byte < 0x20 || byte == 0x7F) continue;
    out.push_back({kTypedCharacter, static_cast<char32_t>(byte)});
  }
}

void AppendRawKeyCharacters(const SDL_SysWMmsg& message, std::vector<InputEvent>& out) {
  if (message.subsystem != SDL_SYSWM_X11) return;
  XEvent event = message.msg.x11.event;
  if (event.type != KeyPress) return;
  char text[16];
  KeySym keysym = NoSymbol;
  const int length = XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
  AppendKeyCharacters(keysym, std::string_view(text, length > 0 ? static_cast<std::size_t>(length) : 0), out);
}

}  // namespace tavrin
