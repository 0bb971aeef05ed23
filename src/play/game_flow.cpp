#include "play/game_flow.h"

#include <cmath>

#include "play/judgement.h"
#include "screens/play_screens.h"
#include "sound/cues.h"
#include "state/game_failure.h"
#include "state/layout.h"
#include "state/number_text.h"
#include "state/rounding.h"

namespace tavrin {
namespace {

constexpr std::uint32_t kPhaseMs = 1000;
constexpr std::uint32_t kIntroMs = 1500;
constexpr int kWarpQuestion = 11;

bool PracticeFirstQuestion(const GameState& g) { return g.GameLength == 5 && g.QuestionNo == 1; }

std::uint32_t SincePhaseMark(GameState& g) { return Elapsed(g.Dx->TickCount(), g.PhaseMark); }

void UpdateSpeed(GameState& g) {
  double v = g.CorrectCount / (g.TypingMs / 1000.0) * 60;
  g.Speed = Rud(static_cast<float>(v), -2);
  g.SpeedText = SpeedTextOf(g.Speed);
}

void UpdateAccuracy(GameState& g) {
  double a = static_cast<double>(g.CorrectCount) / (g.CorrectCount + g.MissCount) * 100;
  g.Accuracy = Rud(static_cast<float>(a), -3);
  // Kept on purpose [blank-scores]: with no correct keystroke yet the text
  // keeps its value, empty in a game.
  if (g.CorrectCount != 0) g.AccuracyText = AccuracyTextOf(g.Accuracy);
}

}  // namespace

void NextQuestionFrame(GameState& g) {
  g.GenreColor = {128, 128, 128};
  GameInfoByouga(g);  // still shows the number of the question just finished
  g.QuestionNo += 1;
  if (g.QuestionNo == kWarpQuestion && g.WarpOn == kFalse) {
    g.WarpOn = kTrue;
    BgmGame2(g);
  }
  if (g.RecordCount < 2) throw GameFailure("the question bank holds no question");
  // Kept on purpose [questions-repeat]: each pick is uniform over the whole
  // bank, so a game may ask a question twice.
  do {
    g.CurrentQuestion = static_cast<int>(std::floor(static_cast<double>(g.Dx->Rnd()) * g.RecordCount));
  } while (g.CurrentQuestion < 1 || g.CurrentQuestion >= g.RecordCount);
  g.AskedQuestions.at(g.QuestionNo - 1) = g.CurrentQuestion;
  g.TypedPos = 0;
  // A line longer than 255 characters does not fit: the general trap ends the game.
  g.RomajiLen = static_cast<long long>(g.RomajiText[g.CurrentQuestion].size());
  g.QuestionLen = static_cast<long long>(g.QuestionText[g.CurrentQuestion].size());
  g.Dx->SetFontSize(12);
  const int f = g.Dx->FontSize();
  g.QuestionX = QuestionXOf(g.QuestionLen, f);
  g.RomajiX = RomajiXOf(g.RomajiLen, f);
  // The line may later grow or shrink to the right as the player spells it;
  // RomajiX stays where the bank's line put it.
  StartJudgement(g);
  g.PhaseMark = g.Dx->TickCount();
  g.ScreenState = Screen::ShowGenre;
  PlayReady(g);
}

void ShowGenreFrame(GameState& g) {
  GameInfoByouga(g);
  BunruiByouga(g);
  if (PracticeFirstQuestion(g)) DrawGenreGuide(g);
  if (SincePhaseMark(g) > kPhaseMs) {
    g.PhaseMark = g.Dx->TickCount();
    g.ScreenState = Screen::ShowQuestion;
    PlayReady(g);
  }
}

void ShowQuestionFrame(GameState& g) {
  GameInfoByouga(g);
  BunruiByouga(g);
  if (PracticeFirstQuestion(g)) DrawQuestionGuide(g);
  DrawQuestionLine(g);
  if (SincePhaseMark(g) > kPhaseMs) {
    g.PhaseMark = g.Dx->TickCount();
    g.PerfectFlag = kTrue;
    g.ScreenState = Screen::Typing;
    g.TypingMark = g.Dx->TickCount();
    PlayGo(g);
  }
}

void TypingFrame(GameState& g) {
  // Kept on purpose [hud-last-frame]: drawn before this frame's typing time,
  // speed and accuracy are worked out below.
  GameInfoByouga(g);
  BunruiByouga(g);
  if (PracticeFirstQuestion(g)) DrawTypingGuide(g);

  const std::u32string& line = ShownRomaji(g);
  g.ExpectedChar.clear();
  if (g.TypedPos < static_cast<int>(line.size())) g.ExpectedChar.assign(1, line[g.TypedPos]);
  g.Dx->SetFontSize(12);
  g.RomajiFontSize = g.Dx->FontSize();
  DrawTypingLines(g);

  const std::uint32_t now = g.Dx->TickCount();
  g.TypingMs += Elapsed(now, g.TypingMark);
  g.TypingMark = g.Dx->TickCount();
  // Kept on purpose [blank-scores]: no speed until there is typing time.
  if (g.TypingMs != 0) UpdateSpeed(g);
  if (g.CorrectCount + g.MissCount != 0) UpdateAccuracy(g);

  // Kept on purpose [late-miss-flash]: a miss in the batch of keys that
  // completed a line waits here for the first Typing frame of the next
  // question, however many misses came.
  if (g.MissFlash == kTrue) {
    DrawMissFlash(g);
    g.MissFlash = kFalse;
    PlayMiss(g);
  }
  DrawQuestionNumber(g);
}

void GameIntroFrame(GameState& g) {
  if (SincePhaseMark(g) > kIntroMs) {
    g.ScreenState = Screen::NextQuestion;
    g.QuestionNo = 0;
    g.CorrectCount = 0;
    g.MissCount = 0;
    BgmGame(g);
  }
  DrawGameIntro(g);  // also in the frame that starts the game
}

void GameEndFrame(GameState& g) {
  g.PhaseMark = g.Dx->TickCount();
  BGMSTOP(g);
  g.WarpOn = kFalse;
  g.ScreenState = Screen::Result;
  PlayGo(g);
}

}  // namespace tavrin
