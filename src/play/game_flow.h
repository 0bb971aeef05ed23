#pragma once
// The per-frame work of the game's own states, with the timed phases, the
// typing time and the scoring.

#include <string>

#include "state/game_state.h"

namespace tavrin {

void NextQuestionFrame(GameState& g);
void ShowGenreFrame(GameState& g);
void ShowQuestionFrame(GameState& g);
void TypingFrame(GameState& g);
void GameIntroFrame(GameState& g);
void GameEndFrame(GameState& g);

// Original rounded through a fixed-point text of two decimals, halves away
// from zero: Place -2 keeps one decimal, Place -3 two.
float Rud(float original, int place);
// Speed with one decimal and Accuracy with two, without a leading zero.
inline constexpr int kSpeedDecimals = 1;
inline constexpr int kAccuracyDecimals = 2;
std::u32string SpeedTextOf(float speed);
std::u32string AccuracyTextOf(float accuracy);
// Half to even, as every position of the game is rounded.
int RoundHalfEven(double value);

}  // namespace tavrin
