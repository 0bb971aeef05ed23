#include "play/game_flow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "screens/play_screens.h"
#include "sound/cues.h"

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
  // With no correct keystroke yet the text keeps its value (empty in a game).
  if (g.CorrectCount != 0) g.AccuracyText = AccuracyTextOf(g.Accuracy);
}

// q written with exactly `decimals` decimals, a half going away from zero. The
// number is first taken to 15 significant decimal digits, so 0.285 counts as
// the half it reads as.
double RoundDecimalHalfAway(double q, int decimals) {
  if (q == 0 || !std::isfinite(q)) return 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(q));
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  const int kept = exponent + 1 + decimals;  // digits down to 10^-decimals
  if (kept > 17) return q;                   // far beyond any score; nothing to round
  long long n = 0;
  if (kept >= 0) {
    for (int i = 0; i < kept && i < static_cast<int>(digits.size()); ++i) n = n * 10 + (digits[i] - '0');
    for (int i = static_cast<int>(digits.size()); i < kept; ++i) n *= 10;
    if (kept < static_cast<int>(digits.size()) && digits[kept] >= '5') ++n;
  }
  return std::copysign(static_cast<double>(n) / std::pow(10.0, decimals), q);
}

// The digits of n with a point put before the last `decimals` of them, padded
// with zeros to that many; no leading zero before the point.
std::u32string PointedText(long long n, int decimals) {
  std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < decimals) {
    digits.insert(0, decimals - digits.size(), '0');
  }
  digits.insert(digits.size() - decimals, ".");
  return std::u32string(digits.begin(), digits.end());
}

}  // namespace

int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

float Rud(float original, int place) {
  const std::int32_t power = static_cast<std::int32_t>(std::lround(std::pow(10.0, place + 3)));
  const double q = static_cast<double>(original) / power;
  return static_cast<float>(power * RoundDecimalHalfAway(q, 2));
}

std::u32string SpeedTextOf(float speed) {
  return PointedText(std::llround(static_cast<double>(speed) * 10), kSpeedDecimals);
}

std::u32string AccuracyTextOf(float accuracy) {
  return PointedText(std::llround(static_cast<double>(accuracy) * 100), kAccuracyDecimals);
}

void NextQuestionFrame(GameState& g) {
  g.GenreColor = {128, 128, 128};
  GameInfoByouga(g);  // still shows the number of the question just finished
  g.QuestionNo += 1;
  if (g.QuestionNo == kWarpQuestion && g.WarpOn == kFalse) {
    g.WarpOn = kTrue;
    BgmGame2(g);
  }
  if (g.RecordCount < 2) throw GameFailure("the question bank holds no question");
  do {
    g.CurrentQuestion = static_cast<int>(std::floor(static_cast<double>(g.Dx->Rnd()) * g.RecordCount));
  } while (g.CurrentQuestion < 1 || g.CurrentQuestion >= g.RecordCount);
  g.AskedQuestions.at(g.QuestionNo - 1) = g.CurrentQuestion;
  g.TypedPos = 0;
  // A line longer than 255 characters does not fit: the general trap ends the game.
  g.RomajiLen = static_cast<long long>(g.RomajiText[g.CurrentQuestion].size());
  g.QuestionLen = static_cast<long long>(g.QuestionText[g.CurrentQuestion].size());
  g.Dx->SetFontSize(12);
  const double f = g.Dx->FontSize();
  g.QuestionX = RoundHalfEven((640 - f * g.QuestionLen * 1.3) / 2 - 8);
  g.RomajiX = RoundHalfEven((640 - f * g.RomajiLen / 2 * 1.3) / 2 - 8);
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
  GameInfoByouga(g);
  BunruiByouga(g);
  if (PracticeFirstQuestion(g)) DrawTypingGuide(g);

  const std::u32string& line = g.RomajiText[g.CurrentQuestion];
  g.ExpectedChar.clear();
  if (g.TypedPos < static_cast<int>(line.size())) g.ExpectedChar.assign(1, line[g.TypedPos]);
  g.Dx->SetFontSize(12);
  g.RomajiFontSize = g.Dx->FontSize();
  DrawTypingLines(g);

  const std::uint32_t now = g.Dx->TickCount();
  g.TypingMs += Elapsed(now, g.TypingMark);
  g.TypingMark = g.Dx->TickCount();
  if (g.TypingMs != 0) UpdateSpeed(g);
  if (g.CorrectCount + g.MissCount != 0) UpdateAccuracy(g);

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
