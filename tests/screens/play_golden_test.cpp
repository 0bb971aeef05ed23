// Golden frames of the play screens: every drawing call of a screen's frame,
// in order, with its colour and font size, compared with tests/screens/golden.
// Each frame is drawn by the state's own frame function, so the order of its
// steps is the game's, not the test's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/recording/recording_device.h"
#include "play/game_flow.h"
#include "screens/play_screens.h"
#include "support/golden.h"

namespace tavrin {
namespace {

using test::ExpectGolden;

class PlayGolden : public testing::Test {
 protected:
  PlayGolden() {
    g.Dx = &dev;
    g.PlayerName = U"たろう";
    // Bank questions; question 17 is the one being asked.
    const char32_t* questions[][3] = {
        {U"", U"ことわざ練習帳", U""},
        {U"ことわざ", U"急がば回れ", U"isogabamaware"},
        {U"ことわざ", U"猿も木から落ちる", U"sarumokikaraotiru"},
        {U"四字熟語", U"一期一会", U"itigoitie"},
        {U"ことわざ", U"石の上にも三年", U"isinouenimosannen"},
        {U"ことわざ", U"花より団子", U"hanayoridango"},
    };
    for (int k = 0; k < 6; ++k) {
      g.GenreText[k] = questions[k][0];
      g.QuestionText[k] = questions[k][1];
      g.RomajiText[k] = questions[k][2];
    }
    g.GenreText[17] = U"ことわざ";
    g.QuestionText[17] = U"猿も木から落ちる";
    g.RomajiText[17] = U"sarumokikaraotiru";
    g.RecordCount = 18;
  }

  // The first practice question, as NextQuestion lays it out.
  void FirstPracticeQuestion() {
    g.GameLength = 5;
    g.QuestionNo = 1;
    g.CurrentQuestion = 17;
    g.GenreColor = {128, 128, 128};
    g.QuestionX = 250;  // 8 characters
    g.RomajiX = 246;    // 17 characters at half width
  }

  // The phase and the typing time started just now: the frame stays in its
  // state and counts no typing time.
  void PhaseJustBegun() {
    g.PhaseMark = dev.Now();
    g.TypingMark = dev.Now();
  }

  std::vector<std::string> Drawn() const { return dev.DescribeFrame(0); }

  RecordingDevice dev;
  GameState g;
};

TEST_F(PlayGolden, NameEntryForEachGameKind) {
  g.PlayerName = U"はなこ";
  for (auto [length, name] : {std::pair{5, "play_name_entry_practice"},
                              {10, "play_name_entry_10"}, {20, "play_name_entry_20"}}) {
    SCOPED_TRACE(name);
    dev.ClearLog();
    g.GameLength = length;
    NameEntryFrame(g);
    ExpectGolden(name, Drawn());
  }
}

TEST_F(PlayGolden, NameEntryWithNoNameYet) {
  g.GameLength = 10;
  g.PlayerName.clear();
  NameEntryFrame(g);
  ExpectGolden("play_name_entry_empty", Drawn());
}

TEST_F(PlayGolden, GameIntro) {
  g.GameLength = 20;
  g.PlayerName = U"はなこ";
  PhaseJustBegun();
  GameIntroFrame(g);
  ASSERT_EQ(g.ScreenState, Screen::Title) << "the intro goes on";
  ExpectGolden("play_game_intro", Drawn());
}

TEST_F(PlayGolden, ShowGenreWithItsGuide) {
  FirstPracticeQuestion();
  PhaseJustBegun();
  g.ScreenState = Screen::ShowGenre;
  ShowGenreFrame(g);
  ASSERT_EQ(g.ScreenState, Screen::ShowGenre);
  ExpectGolden("play_show_genre_guide", Drawn());
}

TEST_F(PlayGolden, ShowQuestionWithItsGuide) {
  FirstPracticeQuestion();
  g.GenreColor = {200, 200, 200};
  PhaseJustBegun();
  g.ScreenState = Screen::ShowQuestion;
  ShowQuestionFrame(g);
  ASSERT_EQ(g.ScreenState, Screen::ShowQuestion);
  ExpectGolden("play_show_question_guide", Drawn());
}

TEST_F(PlayGolden, TypingWithGuideTypedPartMissFlashAndQuestionNumber) {
  FirstPracticeQuestion();
  g.TypedPos = 5;
  g.TypingMs = 3'723'456;
  g.CorrectCount = 42;
  g.MissCount = 3;
  g.SpeedText = U"123.4";
  g.AccuracyText = U"93.33";
  g.MissFlash = kTrue;
  PhaseJustBegun();
  g.ScreenState = Screen::Typing;
  TypingFrame(g);
  EXPECT_EQ(g.MissFlash, kFalse) << "the flash is drawn once";
  ExpectGolden("play_typing_miss", Drawn());
}

TEST_F(PlayGolden, TypingInAChallengeGame) {
  g.GameLength = 20;
  g.QuestionNo = 12;
  g.CurrentQuestion = 4;
  g.GenreColor = {255, 90, 255};
  g.QuestionX = 257;  // 7 characters
  g.RomajiX = 246;    // 17 characters at half width
  g.TypedPos = 0;
  g.TypingMs = 61'005;
  g.CorrectCount = 12'345;
  g.MissCount = 0;
  g.SpeedText = U".0";
  g.AccuracyText = U"100.00";
  PhaseJustBegun();
  g.ScreenState = Screen::Typing;
  TypingFrame(g);
  ExpectGolden("play_typing_challenge", Drawn());
}

TEST_F(PlayGolden, ResultOfAPracticeGame) {
  g.GameLength = 5;
  for (int i = 0; i < 5; ++i) g.AskedQuestions[i] = i + 1;
  g.SpeedText = U"123.4";
  g.AccuracyText = U"66.67";
  ResultFrame(g);
  ExpectGolden("play_result_5", Drawn());
}

TEST_F(PlayGolden, ResultOfA20QuestionGame) {
  g.GameLength = 20;
  for (int i = 0; i < 20; ++i) g.AskedQuestions[i] = i % 5 + 1;  // questions may repeat
  g.SpeedText = U"98.0";
  g.AccuracyText = U"100.00";
  ResultFrame(g);
  ExpectGolden("play_result_20", Drawn());
}

}  // namespace
}  // namespace tavrin
