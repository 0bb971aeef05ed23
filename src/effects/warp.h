#pragma once
// The warp starfield: 50 grey dots streaming from the centre of the screen
// while WarpOn is set.

#include "state/game_state.h"

namespace tavrin {

// Moves, revives and draws the dots (frame step 5, only while WarpOn is -1).
void MoveAndDrawWarp(GameState& g);

}  // namespace tavrin
