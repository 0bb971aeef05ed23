#include "screens/play_screens.h"

namespace tavrin {

void GameInfoByouga(GameState&) {}
void BunruiByouga(GameState&) {}
void DrawGenreGuide(GameState&) {}
void DrawQuestionGuide(GameState&) {}
void DrawTypingGuide(GameState&) {}
void DrawQuestionLine(GameState&) {}
void DrawTypingLines(GameState&) {}
void DrawMissFlash(GameState&) {}
void DrawQuestionNumber(GameState&) {}
void DrawGameIntro(GameState&) {}
std::u32string ElapsedTextOf(std::uint32_t) { return {}; }
void ResultFrame(GameState&) {}
void NameEntryFrame(GameState&) {}

}  // namespace tavrin
