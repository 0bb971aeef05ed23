// The NextQuestion frame: where it lays the lines out, and how it picks a question.

#include <gtest/gtest.h>

#include "play/game_flow.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// QuestionX and RomajiX as the NextQuestion frame lays a question out.
TEST(Layout, QuestionAndRomajiLinesAreCentredAtFontTwelve) {
  struct Case {
    int n, questionX, romajiX;
  };
  for (const Case& c : std::vector<Case>{{0, 312, 312},
                                         {1, 304, 308},
                                         {5, 273, 292},
                                         {10, 234, 273},
                                         {15, 195, 254},
                                         {20, 156, 234},
                                         {40, 0, 156},
                                         {80, -312, 0}}) {
    RecordingDevice dev;
    GameState g;
    g.Dx = &dev;
    g.RecordCount = 2;
    g.QuestionText[1] = std::u32string(c.n, U'問');
    g.RomajiText[1] = std::u32string(c.n, U'a');
    g.GameLength = 10;
    NextQuestionFrame(g);
    EXPECT_EQ(g.QuestionX, c.questionX) << c.n;
    EXPECT_EQ(g.RomajiX, c.romajiX) << c.n;
    EXPECT_EQ(g.ScreenState, Screen::ShowGenre);
  }
}

TEST(Layout, ALineTooLongForItsByteEndsTheGame) {
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.RecordCount = 2;
  g.QuestionText[1].assign(1, U'q');  // not = U"q": GCC 12's false -Wrestrict
  g.RomajiText[1] = std::u32string(256, U'a');
  g.GameLength = 10;
  EXPECT_THROW(NextQuestionFrame(g), GameFailure);
}

TEST(QuestionPick, NeverAsksTheHeaderAndRedrawsOutOfRange) {
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.RecordCount = 4;
  g.GameLength = 20;
  // floor(0.1 * 4) = 0 is the header: drawn again; 0.99 gives 3.
  dev.QueueRandom({0.1f, 0.2f, 0.99f});
  NextQuestionFrame(g);
  EXPECT_EQ(g.CurrentQuestion, 3);
  EXPECT_EQ(dev.RandomsDrawn(), 3);
  EXPECT_EQ(g.AskedQuestions[0], 3);
  EXPECT_EQ(g.QuestionNo, 1);
}

}  // namespace
}  // namespace tavrin
