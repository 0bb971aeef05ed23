// Where the play screens put things and in what colour: the heads-up display,
// the genre line and its brightening, the practice guides, the typed part and
// the review list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/recording/recording_device.h"
#include "screens/play_screens.h"

namespace tavrin {
namespace {

// Each test draws through the RecordingDevice that g.Dx points at and then reads back what frame 0
// logged: Texts gives its text calls, and Drawn gives every call described as a string.
class PlayLayout : public testing::Test {
 protected:
  PlayLayout() { g.Dx = &dev; }

  std::vector<Call> Texts() const { return dev.Texts(0); }
  std::vector<std::string> Drawn() const { return dev.DescribeFrame(0); }

  RecordingDevice dev;
  GameState g;
};

// ---- Heads-up display ------------------------------------------------------

TEST_F(PlayLayout, HeadsUpDisplayNamesThePlayerByGameKind) {
  g.PlayerName = U"たろう";
  for (auto [length, label] : {std::pair{5, "練習者：たろう"}, {10, "挑戦者：たろう"},
                               {20, "挑戦者：たろう"}}) {
    // The log is cleared on each pass so that Texts()[0] is the first text of this draw, the
    // player label at 0,0 in white at size 24. A 5-question game is labelled 練習者, and 10 or 20
    // questions are labelled 挑戦者.
    dev.ClearLog();
    g.GameLength = length;
    GameInfoByouga(g);
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Describe(Texts()[0]), std::string("text 24 (255,255,255) 0,0 ") + label);
  }
}

TEST_F(PlayLayout, HeadsUpDisplayShowsCountsInFourDigitsAndEmptyScoresAlone) {
  g.GameLength = 10;
  g.QuestionNo = 0;
  g.CorrectCount = 7;
  g.MissCount = 123'456;  // the 32-bit count keeps going; the last four digits show
  // 3,723,456 ms is 62 minutes and 3.456 seconds, shown as 02:03.456. With empty speed and
  // accuracy texts, only their labels and units are drawn.
  g.TypingMs = 3'723'456;
  GameInfoByouga(g);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "text 24 (255,255,255) 0,0 挑戦者：",
                         "text 24 (255,255,255) 352,444 経過時間 02:03.456",
                         "text 24 (255,255,255) 480,408 0 / 10 問",
                         "text 24 (255,255,255) 0,408 正タイプ 0007",
                         "text 24 (255,255,255) 0,444 誤タイプ 3456",
                         "text 24 (255,255,255) 300,0 速度　",
                         "text 24 (255,255,255) 300,36 確率　",
                         "text 24 (255,255,255) 500,0 TYPE/MIN.",
                         "text 24 (255,255,255) 500,36 %",
                     }));
  // The elapsed line is also left in g.ElapsedText, not only drawn.
  EXPECT_EQ(ToUtf8(g.ElapsedText), "経過時間 02:03.456");
  EXPECT_EQ(dev.FontSize(), 24);  // the display leaves size 24 behind
}

// ---- Genre line --------------------------------------------------------------

struct GenreCase {
  int length;
  int x;
};

class GenreX : public PlayLayout, public testing::WithParamInterface<GenreCase> {};

TEST_P(GenreX, CentresTheGenreAtSize30) {
  g.CurrentQuestion = 3;
  g.GenreText[3] = std::u32string(static_cast<std::size_t>(GetParam().length), U'語');
  g.GenreColor = {128, 128, 128};
  BunruiByouga(g);
  EXPECT_EQ(g.GenreX, GetParam().x);
  EXPECT_EQ(g.GenreY, 120);
  const std::vector<Call> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  const Call& line = texts[0];
  EXPECT_EQ(line.size, 30);
  EXPECT_EQ(line.x1, GetParam().x);
  EXPECT_EQ(line.y1, 120);
  EXPECT_EQ(line.text, g.GenreText[3]);
}

INSTANTIATE_TEST_SUITE_P(Table, GenreX,
                         testing::Values(GenreCase{1, 300}, GenreCase{2, 281}, GenreCase{3, 262},
                                         GenreCase{4, 242}, GenreCase{5, 222}, GenreCase{16, 8},
                                         GenreCase{17, -12}, GenreCase{0, 320}));

// The colour lives in g.GenreColor, so each call starts from the last one. Starting from 128, the
// first draw shows 129 and the 126th draw shows 254, and from the 127th draw on it stays at 255.
TEST_F(PlayLayout, GenreLineBrightensOneStepPerDrawUpToWhite) {
  g.CurrentQuestion = 1;
  g.GenreText[1] = U"ことわざ";
  g.GenreColor = {128, 128, 128};
  std::vector<Rgb> drawn;
  for (int frame = 0; frame < 130; ++frame) {
    dev.ClearLog();
    BunruiByouga(g);
    drawn.push_back(Texts().at(0).fore);
  }
  EXPECT_EQ(drawn[0], (Rgb{129, 129, 129}));
  EXPECT_EQ(drawn[125], (Rgb{254, 254, 254}));
  EXPECT_EQ(drawn[126], (Rgb{255, 255, 255}));  // white at the 127th draw
  EXPECT_EQ(drawn[129], (Rgb{255, 255, 255}));
  EXPECT_EQ(g.GenreColor.r, 255);
}

TEST_F(PlayLayout, GenreComponentsRiseSeparatelyAndStopAt255) {
  g.CurrentQuestion = 1;
  g.GenreText[1] = U"ことわざ";
  g.GenreColor = {255, 254, 0};  // hits darken the components by different amounts
  BunruiByouga(g);
  EXPECT_EQ(Texts().at(0).fore, (Rgb{255, 255, 1}));
  EXPECT_EQ(g.GenreColor.r, 255);
  EXPECT_EQ(g.GenreColor.g, 255);
  EXPECT_EQ(g.GenreColor.b, 1);
}

TEST_F(PlayLayout, GenreTooLongForItsPositionFieldFails) {
  g.CurrentQuestion = 1;
  g.GenreText[1] = std::u32string(2000, U'語');  // x would be -38680
  g.GenreColor = {128, 128, 128};
  // The layout refuses the line with GameFailure instead of drawing it at that x.
  EXPECT_THROW(BunruiByouga(g), GameFailure);
}

// ---- Practice guides -------------------------------------------------------

TEST_F(PlayLayout, GuidesUnderlineTheirLineAndLabelItInYellow) {
  // Each guide is a yellow size-12 label drawn 10 to the right of its line's x, plus a bent line
  // from x + 8 up to x and then across. The genre guide at y 164 runs to 640 - GenreX, and the
  // question guide at y 218 and the romaji guide at y 238 run to 637 - x.
  g.GenreX = -12;  // a long genre starts left of the screen; its guide follows
  g.QuestionX = 234;
  g.RomajiX = 273;
  DrawGenreGuide(g);
  DrawQuestionGuide(g);
  DrawTypingGuide(g);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{
                         "text 12 (255,255,0) -2,170 ジャンル",
                         "line (255,255,0) -4,176 -12,164",
                         "line (255,255,0) -12,164 652,164",  // reaches 640 - GenreX
                         "text 12 (255,255,0) 244,232 問題文",
                         "line (255,255,0) 242,238 234,218",
                         "line (255,255,0) 234,218 403,218",  // reaches 637 - QuestionX
                         "text 12 (255,255,0) 283,252 これを打て！",
                         "line (255,255,0) 281,258 273,238",
                         "line (255,255,0) 273,238 364,238",  // reaches 637 - RomajiX
                     }));
}

// ---- Question and romaji lines ---------------------------------------------

TEST_F(PlayLayout, TypedPartCoversTheFirstTypedPosCharactersInRed) {
  g.CurrentQuestion = 2;
  g.QuestionText[2] = U"猿も木から落ちる";
  g.RomajiText[2] = U"sarumokikaraotiru";
  g.QuestionX = 250;
  g.RomajiX = 246;
  for (auto [typed, red] : {std::pair{0, ""}, {1, "s"}, {5, "sarum"},
                            {17, "sarumokikaraotiru"}}) {
    dev.ClearLog();
    g.TypedPos = typed;
    dev.SetFontSize(12);  // the typing frame sets it before the lines
    // The red overdraw covers the first TypedPos romaji characters at the same spot as the white
    // line, and it is drawn even when it is empty.
    DrawTypingLines(g);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{
                           "text 12 (255,255,255) 250,200 猿も木から落ちる",
                           "text 12 (255,255,255) 246,220 sarumokikaraotiru",
                           std::string("text 12 (255,0,0) 246,220 ") + red,
                       }));
  }
}

TEST_F(PlayLayout, MissFlashIsAYellowBoxOverTheWholeScreen) {
  DrawMissFlash(g);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"box (255,255,0) fill (255,255,0) 0,0 640,480"});
}

TEST_F(PlayLayout, QuestionNumberIsTheBankIndex) {
  g.CurrentQuestion = 317;
  g.QuestionNo = 4;
  // The number shown is the bank index CurrentQuestion, 317, not the running count QuestionNo.
  DrawQuestionNumber(g);
  EXPECT_EQ(Drawn(), std::vector<std::string>{"text 24 (255,255,255) 0,36 問題番号317"});
}

// ---- Result ------------------------------------------------------------------

struct ReviewCase {
  int length;
  int x;
};

class ReviewX : public PlayLayout, public testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewX, CentresEachAskedQuestion) {
  g.GameLength = 5;
  for (int i = 0; i < 5; ++i) g.AskedQuestions[i] = 1;
  g.QuestionText[1] = std::u32string(static_cast<std::size_t>(GetParam().length), U'問');
  ResultFrame(g);
  const std::vector<Call> texts = Texts();
  ASSERT_GE(texts.size(), 6u);
  // The result frame's first text comes before the list, so the five asked questions are texts 1
  // to 5, each one 20 lower than the last, starting from y 40.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(texts[1 + i].x1, GetParam().x);
    EXPECT_EQ(texts[1 + i].y1, 40 + 20 * i);
  }
}

// The x values follow 311 - 7.8n rounded: one character gives 303.2 and lands on 303, and
// forty-five give -40.
INSTANTIATE_TEST_SUITE_P(Table, ReviewX,
                         testing::Values(ReviewCase{0, 311}, ReviewCase{1, 303},
                                         ReviewCase{5, 272}, ReviewCase{10, 233},
                                         ReviewCase{20, 155}, ReviewCase{45, -40}));

}  // namespace
}  // namespace tavrin
