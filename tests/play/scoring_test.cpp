// Rounding, the speed and accuracy texts, and where the lines are laid out.

#include <gtest/gtest.h>

#include "play/game_flow.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// Place -2 keeps one decimal, so 1.25 becomes 1.3, and place -3 keeps two, so 50.125 becomes
// 50.13; zero and a whole 10125 come back unchanged.
TEST(Rud, RoundsThroughATwoDecimalTextHalvesAwayFromZero) {
  struct Case {
    float original;
    int place;
    float expected;
  };
  for (const Case& c : std::vector<Case>{{1.25f, -2, 1.3f},
                                         {50.125f, -3, 50.13f},
                                         {0.125f, -3, 0.13f},
                                         {0.124f, -3, 0.12f},
                                         {123.44f, -2, 123.4f},
                                         // 123.45f is 123.4499969...: below the half.
                                         {123.45f, -2, 123.4f},
                                         {66.666664f, -3, 66.67f},
                                         // 110 keys in 38,653 ms: 170.75 in single
                                         // precision, 17.074999... once divided by
                                         // 10, which reads as the half 17.075.
                                         {static_cast<float>(110 / (38653 / 1000.0) * 60), -2, 170.8f},
                                         {0.0f, -2, 0.0f},
                                         {10125.0f, -2, 10125.0f}}) {
    // The comparison is exact, so Rud must return the float nearest the rounded decimal, such as
    // 1.3f, and not merely a value close to it.
    EXPECT_EQ(Rud(c.original, c.place), c.expected) << c.original << " place " << c.place;
  }
}

TEST(ScoreTexts, HaveNoLeadingZero) {
  struct Case {
    float value;
    const char32_t* speed;
    const char32_t* accuracy;
  };
  for (const Case& c : std::vector<Case>{{0.0f, U".0", U".00"},
                                         {0.5f, U".5", U".50"},
                                         {0.1f, U".1", U".10"},
                                         {0.09f, U".1", U".09"},
                                         {1.0f, U"1.0", U"1.00"},
                                         {66.67f, U"66.7", U"66.67"},
                                         {100.0f, U"100.0", U"100.00"},
                                         {123.4f, U"123.4", U"123.40"}}) {
    EXPECT_EQ(SpeedTextOf(c.value), c.speed) << c.value;
    EXPECT_EQ(AccuracyTextOf(c.value), c.accuracy) << c.value;
  }
}

// Exact halves go to the even integer on either side, so 292.5 falls to 292, 253.5 rises to 254
// and -12.5 rises to -12; a value off the half, like 49.6, goes to the nearest integer.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(RoundHalfEven(292.5), 292);
  EXPECT_EQ(RoundHalfEven(253.5), 254);
  EXPECT_EQ(RoundHalfEven(300.5), 300);
  EXPECT_EQ(RoundHalfEven(261.5), 262);
  EXPECT_EQ(RoundHalfEven(-12.5), -12);
  EXPECT_EQ(RoundHalfEven(49.6), 50);
}

// QuestionX and RomajiX as the NextQuestion frame lays a question out.
TEST(Layout, QuestionAndRomajiLinesAreCentredAtFontTwelve) {
  struct Case {
    int n, questionX, romajiX;
  };
  // The expected columns follow 312 - 7.8n for the question and 312 - 3.9n for the romaji. At n =
  // 5 the romaji gives 292.5, which lands on the even 292, and at n = 15 it gives 253.5, which
  // goes to 254. Long lines go negative and start left of the screen.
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
    // With two records and row 0 never asked, row 1 is the only question the pick can land on, so
    // its texts are the ones laid out.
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

// A 256-character romaji line makes the frame throw GameFailure rather than lay the question out;
// the one-character question line keeps the failure on the romaji.
TEST(Layout, ALineTooLongForItsByteEndsTheGame) {
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.RecordCount = 2;
  g.QuestionText[1] = U"q";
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
  // Three draws are used because 0.2 gives floor(0.8) = 0, the header again, so only the third
  // draw ends the search.
  EXPECT_EQ(dev.RandomsDrawn(), 3);
  // The chosen row is stored in the first slot of AskedQuestions, and QuestionNo reads 1 after
  // this first pick.
  EXPECT_EQ(g.AskedQuestions[0], 3);
  EXPECT_EQ(g.QuestionNo, 1);
}

}  // namespace
}  // namespace tavrin
