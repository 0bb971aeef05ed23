#pragma once
// The game's events from SDL's: the keys the game acts on, where typed
// characters come from, and what asks the window alone.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "device/device.h"

namespace tavrin {

// How typed characters reach the game.
enum class KeySource : std::uint8_t {
  TextInput,  // SDL's text input, through the desktop's input method: name
              // entry, and every video driver but X11
  RawKeys,    // the raw X key events (SDL_SYSWMEVENT) through XLookupString,
              // with text input off: on X11 outside name entry
};

// What an event asks of the window itself; the game never sees it.
enum class WindowRequest : std::uint8_t { None, ToggleFullScreen };

// Appends the game's events for one SDL event: the key-down of Enter (Return
// and keypad Enter), Escape, Up and Down; right after the key-down of Return,
// Escape and BackSpace the key-press 13, 27 or 8 (BackSpace has no key-down
// of its own); typed characters from the source given, one key-press per code
// point, the other source's giving nothing; Close for a quit or a window close
// request. F11 and Alt+Enter ask for the full-screen switch and give the game
// nothing. Everything else appends nothing.
WindowRequest TranslateEvent(const SDL_Event& event, KeySource source, std::vector<InputEvent>& out);

}  // namespace tavrin
