#pragma once
// The per-frame work of the game's own states (frame step 6), with the timed
// phases, the typing time and the scoring.

#include "state/game_state.h"

namespace tavrin {

void NextQuestionFrame(GameState& g);
void ShowGenreFrame(GameState& g);
void ShowQuestionFrame(GameState& g);
void TypingFrame(GameState& g);
void GameIntroFrame(GameState& g);
void GameEndFrame(GameState& g);

}  // namespace tavrin
