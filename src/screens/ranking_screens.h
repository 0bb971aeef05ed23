#pragma once
#include "state/game_state.h"

namespace tavrin {

void RankByouga(GameState& g);  // column heading and row labels
void Ranking10Frame(GameState& g);
void Ranking20Frame(GameState& g);

}  // namespace tavrin
