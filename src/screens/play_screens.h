#pragma once
// What is drawn while a game is set up, played and reviewed.

#include "state/game_state.h"
#include "state/screen_colours.h"

namespace tavrin {

void GameInfoByouga(GameState& g);   // the heads-up display
void BunruiByouga(GameState& g);     // the genre line, a step brighter
void DrawGenreGuide(GameState& g);     // practice guides, first practice question
void DrawQuestionGuide(GameState& g);
void DrawTypingGuide(GameState& g);
void DrawQuestionLine(GameState& g);   // ShowQuestion: font 12, white, the question text
void DrawTypingLines(GameState& g);    // Typing: question, romaji line, typed part in red
void DrawMissFlash(GameState& g);
void DrawQuestionNumber(GameState& g);
void DrawGameIntro(GameState& g);

void ResultFrame(GameState& g);
void NameEntryFrame(GameState& g);

// The name field of the name entry screen: the name at its top-left corner in
// size 24 over its line of dashes, with room for ten full-width characters.
// The desktop's input method places its candidate window by it.
struct ScreenBox {
  int x1, y1, x2, y2;
};
inline constexpr ScreenBox kNameField{240, 140, 560, 192};

}  // namespace tavrin
