// The practice guides, drawn by the game's own frame functions: each phase's
// guide on the first question of a practice game, and never on a later
// question or in a challenge.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "device/recording/recording_device.h"
#include "play/game_flow.h"

namespace tavrin {
namespace {

struct GuideCase {
  int gameLength;
  int questionNo;
  bool guides;
};

void PrintTo(const GuideCase& c, std::ostream* out) {
  *out << c.gameLength << "-question game, question " << c.questionNo;
}

class PracticeGuides : public ::testing::TestWithParam<GuideCase> {
 protected:
  PracticeGuides() {
    g.Dx = &dev;
    g.GameLength = GetParam().gameLength;
    g.QuestionNo = GetParam().questionNo;
    g.CurrentQuestion = 1;
    g.GenreText[1] = U"ことわざ";
    g.QuestionText[1] = U"猿も木から落ちる";
    g.RomajiText[1] = U"sarumokikaraotiru";
    g.RomajiLen = 17;
    g.QuestionLen = 8;
    g.GenreColor = {128, 128, 128};
  }

  // Runs one frame of a state, begun just now so it stays in that state, and
  // says whether the label was drawn.
  bool DrawsLabel(Screen state, void (*frame)(GameState&), const char* label) {
    g.ScreenState = state;
    g.PhaseMark = dev.Now();
    g.TypingMark = dev.Now();
    dev.ClearLog();
    frame(g);
    EXPECT_EQ(g.ScreenState, state);
    return dev.FindText(0, label).has_value();
  }

  RecordingDevice dev;
  GameState g;
};

TEST_P(PracticeGuides, OnlyOnTheFirstPracticeQuestion) {
  const bool expected = GetParam().guides;
  EXPECT_EQ(DrawsLabel(Screen::ShowGenre, ShowGenreFrame, "ジャンル"), expected);
  EXPECT_EQ(DrawsLabel(Screen::ShowQuestion, ShowQuestionFrame, "問題文"), expected);
  EXPECT_EQ(DrawsLabel(Screen::Typing, TypingFrame, "これを打て！"), expected);
  // No guide of another phase ever shows.
  EXPECT_FALSE(DrawsLabel(Screen::ShowGenre, ShowGenreFrame, "これを打て！"));
  EXPECT_FALSE(DrawsLabel(Screen::Typing, TypingFrame, "ジャンル"));
}

INSTANTIATE_TEST_SUITE_P(
    Games, PracticeGuides,
    ::testing::Values(GuideCase{5, 1, true}, GuideCase{5, 2, false}, GuideCase{5, 5, false},
                      GuideCase{10, 1, false}, GuideCase{20, 1, false}),
    [](const auto& param) {
      return "Game" + std::to_string(param.param.gameLength) + "Question" +
             std::to_string(param.param.questionNo);
    });

}  // namespace
}  // namespace tavrin
