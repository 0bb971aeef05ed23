#pragma once
// Keyboard dispatch: the key-down handler (Enter, Escape, Up, Down) in its
// three phases, and the key-press handler (typed characters and Backspace).
// They run at frame step 1, one event at a time, before the screen state's
// work.

#include "state/game_state.h"

namespace tavrin {

void KeyDown(GameState& g, int keyCode);
void KeyPress(GameState& g, char32_t code);
void StartNameEntry(GameState& g);
void ReturnToTitle(GameState& g);

}  // namespace tavrin
