#pragma once
// What is drawn while a game is set up, played and reviewed.

#include <cstdint>
#include <string>

#include "state/game_state.h"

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
std::u32string ElapsedTextOf(std::uint32_t typingMs);

void ResultFrame(GameState& g);
void NameEntryFrame(GameState& g);

// ---- Colours and helpers shared by the screens ---------------------------
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kReviewGreen{0, 127, 0};

// A position worked out in double precision, rounded to the nearest pixel
// with halves to the even neighbour (300.5 gives 300, 261.5 gives 262).
// Throws GameFailure for a value that is not a finite int.
int RoundPixel(double position);
// n in decimal: its digits, no leading zeros or spaces ("-" only if negative).
void AppendDecimal(std::u32string& out, long long n);
// n in k digits: the last k characters of k-1 zeros followed by n in decimal,
// so 7 in 4 digits is 0007 and 12345 in 4 digits is 2345.
void AppendDigits(std::u32string& out, long long n, int k);

}  // namespace tavrin
