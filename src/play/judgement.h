#pragma once
// Judgement of one typed character against the romaji line, with the six
// accepted alternatives.

#include "state/game_state.h"

namespace tavrin {

void JudgeKeystroke(GameState& g, char32_t code);

}  // namespace tavrin
