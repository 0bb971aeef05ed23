#pragma once
// ShutDown: Escape on the title or the window being closed. Writes the ranking
// file, closes the music, gives the display back, releases the devices and
// ends the program by throwing ProgramEnd.

#include "state/game_state.h"

namespace tavrin {

[[noreturn]] void ShutDown(GameState& g);

}  // namespace tavrin
