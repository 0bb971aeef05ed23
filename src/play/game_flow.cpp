#include "play/game_flow.h"

namespace tavrin {

void NextQuestionFrame(GameState&) {}
void ShowGenreFrame(GameState&) {}
void ShowQuestionFrame(GameState&) {}
void TypingFrame(GameState&) {}
void GameIntroFrame(GameState&) {}
void GameEndFrame(GameState&) {}
float Rud(float original, int) { return original; }
std::u32string SpeedTextOf(float) { return {}; }
std::u32string AccuracyTextOf(float) { return {}; }
int RoundHalfEven(double) { return 0; }

}  // namespace tavrin
