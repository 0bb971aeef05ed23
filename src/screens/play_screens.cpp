#include "screens/play_screens.h"

#include <algorithm>
#include <string_view>

#include "state/layout.h"
#include "state/number_text.h"

namespace tavrin {

namespace {

// The texts built each frame go through one buffer, so a steady frame does not
// allocate. One thread draws; each text is drawn before the buffer is reused.
std::u32string& Scratch() {
  static std::u32string text;
  return text;
}

// The mode label of name entry and the game-intro screen: the chosen entry of
// the title menu at its place there, in the white set just before.
struct ModeLabelPart {
  int gameLength;
  int size;
  std::u32string_view text;
  int x, y;
};
constexpr ModeLabelPart kModeLabel[] = {
    {5, 24, U"練習モード", 200, 280},
    {5, 12, U"（５問 記録はしない）", 360, 290},
    {10, 24, U"１０問挑戦モード", 200, 320},
    {20, 24, U"２０問挑戦モード", 200, 360},
};

void DrawModeLabel(GameState& g) {
  for (const ModeLabelPart& part : kModeLabel) {
    if (part.gameLength != g.GameLength) continue;
    g.Dx->SetFontSize(part.size);
    g.Dx->DrawText(part.x, part.y, part.text);
  }
}

// A practice guide: the label below the left end of an underline, and a short
// slanted stroke from the label up to it.
struct Guide {
  std::u32string_view label;
  int labelY;
  int strokeY;   // lower end of the slanted stroke
  int lineY;     // the underline
  int lineEnd;   // the underline ends at lineEnd - x
};
// The genre's underline ends at 640 - x, the other two at 637 - x.
constexpr Guide kGenreGuide{U"ジャンル", 170, 176, 164, 640};
constexpr Guide kQuestionGuide{U"問題文", 232, 238, 218, 637};
constexpr Guide kTypingGuide{U"これを打て！", 252, 258, 238, 637};

void DrawGuide(Device& dx, const Guide& guide, int x) {
  dx.SetFontSize(12);
  dx.SetForeColor(kYellow);
  dx.DrawText(x + 10, guide.labelY, guide.label);
  dx.DrawLine(x + 8, guide.strokeY, x, guide.lineY);
  dx.DrawLine(x, guide.lineY, guide.lineEnd - x, guide.lineY);
}

Rgb GenreRgbOf(const GenreRgb& c) {
  auto component = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
  return {component(c.r), component(c.g), component(c.b)};
}

const std::u32string& CurrentGenre(const GameState& g) { return g.GenreText.at(g.CurrentQuestion); }
const std::u32string& CurrentQuestionText(const GameState& g) {
  return g.QuestionText.at(g.CurrentQuestion);
}

}  // namespace

void GameInfoByouga(GameState& g) {
  Device& dx = *g.Dx;
  dx.SetFontSize(24);
  dx.SetForeColor(kWhite);
  std::u32string& text = Scratch();

  text.assign(g.GameLength == 5 ? U"練習者：" : U"挑戦者：");
  text += g.PlayerName;
  dx.DrawText(0, 0, text);

  g.ElapsedText.clear();
  AppendElapsedText(g.ElapsedText, g.TypingMs);
  dx.DrawText(352, 444, g.ElapsedText);

  text.clear();
  AppendDecimal(text, g.QuestionNo);
  text += U" / ";
  AppendDecimal(text, g.GameLength);
  text += U" 問";
  dx.DrawText(480, 408, text);

  text.assign(U"正タイプ ");
  AppendDigits(text, g.CorrectCount, 4);
  dx.DrawText(0, 408, text);

  text.assign(U"誤タイプ ");
  AppendDigits(text, g.MissCount, 4);
  dx.DrawText(0, 444, text);

  text.assign(U"速度　");
  text += g.SpeedText;
  dx.DrawText(300, 0, text);

  text.assign(U"確率　");
  text += g.AccuracyText;
  dx.DrawText(300, 36, text);

  dx.DrawText(500, 0, U"TYPE/MIN.");
  dx.DrawText(500, 36, U"%");
}

void BunruiByouga(GameState& g) {
  // Kept on purpose [genre-flicker]: one step brighter every frame, darker
  // on every hit (play/judgement.cpp).
  for (Int16* c : {&g.GenreColor.r, &g.GenreColor.g, &g.GenreColor.b}) {
    *c = std::min(*c + 1, 255);
  }
  Device& dx = *g.Dx;
  dx.SetFontSize(kGenreFontSize);
  dx.SetForeColor(GenreRgbOf(g.GenreColor));
  const std::u32string& genre = CurrentGenre(g);
  g.GenreX = GenreXOf(static_cast<int>(genre.size()));
  g.GenreY = 120;
  dx.DrawText(g.GenreX, g.GenreY, genre);
}

void DrawGenreGuide(GameState& g) { DrawGuide(*g.Dx, kGenreGuide, g.GenreX); }
void DrawQuestionGuide(GameState& g) { DrawGuide(*g.Dx, kQuestionGuide, g.QuestionX); }
void DrawTypingGuide(GameState& g) { DrawGuide(*g.Dx, kTypingGuide, g.RomajiX); }

void DrawQuestionLine(GameState& g) {
  g.Dx->SetFontSize(12);
  g.Dx->SetForeColor(kWhite);
  g.Dx->DrawText(g.QuestionX, 200, CurrentQuestionText(g));
}

void DrawTypingLines(GameState& g) {
  Device& dx = *g.Dx;
  const std::u32string& romaji = ShownRomaji(g);
  dx.SetForeColor(kWhite);
  dx.DrawText(g.QuestionX, 200, CurrentQuestionText(g));
  dx.DrawText(g.RomajiX, 220, romaji);
  // The typed part covers the same characters of the white line, in red.
  dx.SetForeColor(kRed);
  dx.DrawText(g.RomajiX, 220, std::u32string_view(romaji).substr(0, g.TypedPos));
}

void DrawMissFlash(GameState& g) {
  g.Dx->SetFillColor(kYellow);
  g.Dx->SetForeColor(kYellow);
  g.Dx->DrawBox(0, 0, 640, 480);
}

void DrawQuestionNumber(GameState& g) {
  g.Dx->SetFontSize(24);
  g.Dx->SetForeColor(kWhite);
  // Kept on purpose [bank-index-label]: the question's index in the bank, not
  // its number in the game.
  std::u32string& label = Scratch();
  label.assign(U"問題番号");
  AppendDecimal(label, g.CurrentQuestion);
  g.Dx->DrawText(0, 36, label);
}

void DrawGameIntro(GameState& g) {
  g.Dx->SetForeColor(kWhite);
  DrawModeLabel(g);
  g.Dx->SetFontSize(24);
  g.Dx->DrawText(240, 140, g.PlayerName);
}

void ResultFrame(GameState& g) {
  Device& dx = *g.Dx;
  dx.SetFontSize(kLineFontSize);
  dx.SetForeColor(kReviewGreen);
  dx.DrawText(297, 20, U"REVIEW");
  for (int i = 0; i < g.GameLength; ++i) {
    const std::u32string& q = g.QuestionText.at(g.AskedQuestions.at(i));
    dx.DrawText(ReviewXOf(static_cast<int>(q.size())), 20 * i + 40, q);
  }

  dx.SetFontSize(50);
  dx.SetForeColor(kWhite);
  dx.DrawText(210, 200, U"FINISH!");

  dx.SetFontSize(24);
  std::u32string& text = Scratch();
  text.assign(U"SPEED        ");
  text += g.SpeedText;
  text += U"  TYPE/MIN.  ";
  dx.DrawText(90, 320, text);
  text.assign(U"PERCENTAGE   ");
  text += g.AccuracyText;
  text += U"  %";
  dx.DrawText(90, 360, text);

  dx.SetFontSize(12);
  dx.DrawText(280, 460, U"Press Enter");
}

void NameEntryFrame(GameState& g) {
  Device& dx = *g.Dx;
  dx.SetForeColor(kWhite);
  DrawModeLabel(g);
  dx.SetFontSize(12);
  dx.DrawText(200, 460, U"Enter:決定　BS:修正　ESC:中止");
  dx.SetFontSize(24);
  dx.DrawText(195, 60, U"Type your name !");
  dx.DrawText(240, 160, U"----------");
  dx.DrawText(kNameField.x1, kNameField.y1, g.PlayerName);
}

}  // namespace tavrin
