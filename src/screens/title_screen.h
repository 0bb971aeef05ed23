#pragma once
#include "state/game_state.h"

namespace tavrin {

// One frame of the title screen.
void TitleFrame(GameState& g);

}  // namespace tavrin
