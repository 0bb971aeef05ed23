#pragma once
// The keys of the weak-key page: Tab on the result screen opens it, with its
// figures worked out once from this game and the history; Tab or Escape on it
// goes back to the result screen, which then takes Enter as it always does.
// Run after the three phases of KeyDown, which do nothing with Tab nor on the
// page; every other key and every other screen is left alone.

#include "state/game_state.h"

namespace tavrin {

void WeakKeyPageKeyDown(GameState& g, int keyCode);

}  // namespace tavrin
