#include "play/keyboard.h"

#include "datafiles/cp932.h"
#include "play/judgement.h"
#include "play/ranking_entry.h"
#include "play/shutdown.h"
#include "play/weak_key_page_keys.h"
#include "sound/cues.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kNameConfirmDelayMs = 20;
constexpr std::size_t kNameMaxLength = 10;
constexpr int kGameLengthOfChoice[] = {5, 10, 20};

// A character the ranking file can store and read back as itself: no control
// character, and one that code page 932 holds as it is (not 〜, which it
// keeps only as ～).
bool NameCharacterAllowed(char32_t c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
  return KeptByCp932(c);
}

void ChooseMenuEntry(GameState& g) {
  if (g.MenuChoice == 3) {
    BGMSTOP(g);
    g.ScreenState = Screen::Ranking10;
    return;
  }
  // A bank without a question has nothing to ask: the title stays as it is.
  if (g.RecordCount < 2) return;
  BGMSTOP(g);
  g.GameLength = kGameLengthOfChoice[g.MenuChoice];
  g.ScreenState = Screen::NameEntry;
  StartNameEntry(g);
  g.TypingMs = 0;
}

// Phase 1: by the state the key found.
void KeyDownPhase1(GameState& g, int key) {
  switch (g.ScreenState) {
    case Screen::Title:
      if (key == kKeyEscape) ShutDown(g);
      if (key == kKeyEnter) ChooseMenuEntry(g);
      if (key == kKeyUp) g.MenuChoice = g.MenuChoice == 0 ? 3 : g.MenuChoice - 1;
      if (key == kKeyDown) g.MenuChoice = g.MenuChoice == 3 ? 0 : g.MenuChoice + 1;
      break;
    case Screen::Typing:
      // Kept on purpose [escape-while-typing]: Escape leaves a game only
      // here, not while the genre or the question is shown.
      if (key == kKeyEscape) {
        BGMSTOP(g);
        g.WarpOn = kFalse;
        ReturnToTitle(g);
      }
      break;
    case Screen::NameEntry:
      if (key == kKeyEscape) {
        BGMSTOP(g);
        ReturnToTitle(g);
      }
      break;
    case Screen::Ranking10:
      if (key == kKeyEscape) ReturnToTitle(g);
      break;
    default:
      break;
  }
}

// Phase 2: by the state as phase 1 left it.
// Kept on purpose [enter-keeps-name]: the Enter that chose a game mode meets
// the name-entry test here and fails it, since StartNameEntry has just set
// PhaseMark, so an old name is never confirmed by the key that chose a game.
void KeyDownPhase2(GameState& g, int key) {
  switch (g.ScreenState) {
    case Screen::NameEntry:
      if (key == kKeyEnter &&
          Elapsed(g.Dx->TickCount(), g.PhaseMark) > kNameConfirmDelayMs &&
          !g.PlayerName.empty()) {
        PlayGo(g);
        g.ScreenState = Screen::GameIntro;
        g.Speed = 0;
        g.Accuracy = 0;
        g.SpeedText.clear();
        g.AccuracyText.clear();
        g.PhaseMark = g.Dx->TickCount();
      }
      break;
    case Screen::Ranking10:
      if (key == kKeyDown) g.ScreenState = Screen::Ranking20;
      break;
    case Screen::Ranking20:
      if (key == kKeyUp) g.ScreenState = Screen::Ranking10;
      if (key == kKeyEscape) ReturnToTitle(g);
      break;
    default:
      break;
  }
}

// Phase 3: Enter on a result.
void KeyDownPhase3(GameState& g, int key) {
  if (key != kKeyEnter || g.ScreenState != Screen::Result) return;
  if (g.GameLength == 5) {
    ReturnToTitle(g);
  } else if (g.GameLength == 10 || g.GameLength == 20) {
    InsertRanking(g);
    // Written at once, so a later failure or a killed process never loses a
    // ranking row won in this run.
    SaveRankReporting(g);
    g.ScreenState = g.GameLength == 10 ? Screen::Ranking10 : Screen::Ranking20;
  }
}

}  // namespace

void StartNameEntry(GameState& g) {
  g.PhaseMark = g.Dx->TickCount();
  g.NewRank10Speed = kNoRow;
  g.NewRank10Acc = kNoRow;
  g.NewRank20Speed = kNoRow;
  g.NewRank20Acc = kNoRow;
  PlayGo(g);
}

void ReturnToTitle(GameState& g) {
  g.ScreenState = Screen::Title;
  g.ScrollX = 700;
  BgmTitle(g);
}

void KeyDown(GameState& g, int keyCode) {
  KeyDownPhase1(g, keyCode);
  KeyDownPhase2(g, keyCode);
  KeyDownPhase3(g, keyCode);
  WeakKeyPageKeyDown(g, keyCode);
}

void KeyPress(GameState& g, char32_t code) {
  switch (g.ScreenState) {
    case Screen::Typing:
      // Kept on purpose [enter-backspace-miss]: Enter and Backspace are
      // judged like any character, and miss.
      JudgeKeystroke(g, code);
      break;
    case Screen::NameEntry:
      if (code != kCharEnter && code != kCharBackspace && g.PlayerName.size() < kNameMaxLength &&
          NameCharacterAllowed(code)) {
        g.PlayerName += code;
        PlayOK(g);
      }
      if (code == kCharBackspace && !g.PlayerName.empty()) g.PlayerName.pop_back();
      break;
    default:
      break;
  }
}

}  // namespace tavrin
