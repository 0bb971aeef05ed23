#pragma once
// What must hold of GameState between any two frames, whatever keys came and
// however the clock moved. Used by the key fuzzer and by the soak program.
// Byte and 16-bit fields hold their range by construction (Checked); these
// are the ranges the game's rules give them on top of that.

#include <string>

#include "romaji/matcher.h"
#include "state/game_state.h"
#include "state/layout.h"

namespace tavrin {

// The first rule the state breaks, or nullptr when it keeps them all.
inline const char* BrokenInvariant(const GameState& g) {
  switch (g.ScreenState) {
    case Screen::Title: case Screen::NextQuestion: case Screen::ShowGenre:
    case Screen::ShowQuestion: case Screen::Typing: case Screen::GameIntro:
    case Screen::GameEnd: case Screen::Result: case Screen::NameEntry:
    case Screen::Ranking10: case Screen::Ranking20: case Screen::WeakKeyPage:
      break;
    default:
      return "ScreenState is none of its twelve values";
  }
  if (g.TypedPos > g.RomajiLen) return "TypedPos has passed RomajiLen";
  if (g.GameLength != 0 && g.GameLength != 5 && g.GameLength != 10 && g.GameLength != 20) {
    return "GameLength is not 5, 10 or 20";
  }
  if (g.QuestionNo > 20) return "QuestionNo is above 20";
  // A game left with Escape keeps its question number until the next game
  // starts from GameIntro, so on the title, name entry and intro it may
  // exceed a newly chosen shorter game; inside a game it never does.
  const bool inGame = g.ScreenState == Screen::NextQuestion || g.ScreenState == Screen::ShowGenre ||
                      g.ScreenState == Screen::ShowQuestion || g.ScreenState == Screen::Typing ||
                      g.ScreenState == Screen::GameEnd || g.ScreenState == Screen::Result ||
                      g.ScreenState == Screen::WeakKeyPage;
  if (inGame && g.QuestionNo > g.GameLength) return "QuestionNo has passed GameLength";
  if (g.ScreenState == Screen::Typing && g.QuestionNo < 1) return "typing before the first question";
  if (g.ScreenState == Screen::Typing && g.RomajiLen != static_cast<int>(ShownRomaji(g).size())) {
    return "RomajiLen is not the length of the line being typed";
  }
  // The line may grow or shrink to the right as the player spells it; it
  // starts where the bank's line put it.
  if (g.ScreenState == Screen::Typing &&
      g.RomajiX != RomajiXOf(static_cast<int>(g.RomajiText[g.CurrentQuestion].size()))) {
    return "RomajiX is not where the bank's line put it";
  }
  if (g.Romaji != RomajiMode::Free && g.FreeMatcher) return "a free romaji matcher in the standard judgement";
  if (g.ScreenState == Screen::Typing && g.FreeMatcher) {
    const RomajiMatcher& m = *g.FreeMatcher;
    if (m.Typed().size() != static_cast<std::size_t>(g.TypedPos)) {
      return "TypedPos is not the length of the free line's typed part";
    }
    if (g.FreeLine.size() != m.Typed().size() + m.Rest().size() ||
        g.FreeLine.compare(0, m.Typed().size(), m.Typed()) != 0 ||
        g.FreeLine.compare(m.Typed().size(), std::u32string::npos, m.Rest()) != 0) {
      return "the free line shown is not the matcher's typed part and rest";
    }
    if (m.Finished()) return "a finished free line is still being typed";
  }
  if (g.MenuChoice > 3) return "MenuChoice is outside 0..3";
  if (g.PlayerName.size() > 10) return "PlayerName is longer than 10 characters";
  if (g.SparkleTick >= 30) return "SparkleTick has reached 30";
  if (g.TitleTick < 0 || g.TitleTick >= 120) return "TitleTick is outside 0..119";
  if (g.ScrollX < -499 || g.ScrollX > 700) return "ScrollX is outside -499..700";
  if (g.CorrectCount < 0 || g.MissCount < 0) return "a keystroke counter is negative";
  if (g.CurrentQuestion < 0 || (g.RecordCount > 0 && g.CurrentQuestion >= g.RecordCount)) {
    return "CurrentQuestion is not a record of the bank";
  }
  for (int row : {static_cast<int>(g.NewRank10Speed), static_cast<int>(g.NewRank10Acc),
                  static_cast<int>(g.NewRank20Speed), static_cast<int>(g.NewRank20Acc)}) {
    if (row > 4 && row != kNoRow) return "a new-record row is neither 0..4 nor 255";
  }
  for (int c : {static_cast<int>(g.GenreColor.r), static_cast<int>(g.GenreColor.g),
                static_cast<int>(g.GenreColor.b)}) {
    if (c < 0 || c > 255) return "a component of GenreColor is outside 0..255";
  }
  for (Flag f : {g.WarpOn, g.MissFlash, g.PerfectFlag}) {
    if (f != kTrue && f != kFalse) return "a flag is neither -1 nor 0";
  }
  if (g.BurstExtra > 1) return "BurstExtra is above 1";
  if (g.ExpectedChar.size() > 1 || g.TypedChar.size() > 1) return "a one-character field is longer";
  return nullptr;
}

}  // namespace tavrin
