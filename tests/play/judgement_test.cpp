// The judgement of one typed character, with both tables of accepted
// alternatives.

#include <gtest/gtest.h>

#include "play/judgement.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// One keystroke judged on its own: the line being typed, the position of the key it expects, the
// key pressed, and whether that key should count as a hit; the name becomes the test's suffix.
struct JudgeCase {
  const char* name;
  const char32_t* line;
  int typedPos;
  char32_t typed;
  bool hit;
};

class Judge : public ::testing::TestWithParam<JudgeCase> {};

// Question 1 of a 5-question game in Typing. A hit counts one correct key, moves TypedPos on by
// one and keeps PerfectFlag. A miss counts one miss, raises MissFlash and clears PerfectFlag.
// Either way, TypedChar holds the pressed key.
TEST_P(Judge, HitOrMiss) {
  const JudgeCase& c = GetParam();
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.ScreenState = Screen::Typing;
  g.GameLength = 5;
  g.QuestionNo = 1;
  g.CurrentQuestion = 1;
  g.RomajiText[1] = c.line;
  g.RomajiLen = static_cast<long long>(g.RomajiText[1].size());
  g.TypedPos = c.typedPos;
  g.PerfectFlag = kTrue;
  JudgeKeystroke(g, c.typed);
  EXPECT_EQ(g.CorrectCount, c.hit ? 1 : 0);
  EXPECT_EQ(g.MissCount, c.hit ? 0 : 1);
  EXPECT_EQ(g.TypedPos, c.typedPos + (c.hit ? 1 : 0));
  EXPECT_EQ(g.TypedChar, std::u32string(1, c.typed));
  EXPECT_EQ(g.MissFlash, c.hit ? kFalse : kTrue);
  EXPECT_EQ(g.PerfectFlag, c.hit ? kTrue : kFalse);
}

// Table A looks back: in "sha" at position 1 the expected h follows an s, so y is accepted. Table
// B looks ahead: in "hu" at position 0 the h has a u after it, so f is accepted.
INSTANTIATE_TEST_SUITE_P(
    Alternatives, Judge,
    ::testing::Values(
        JudgeCase{"Exact", U"abc", 1, U'b', true},
        JudgeCase{"WrongLetter", U"abc", 1, U'x', false},
        JudgeCase{"CapitalNeverMatches", U"abc", 0, U'A', false},
        JudgeCase{"EnterIsAMiss", U"abc", 0, 13, false},
        JudgeCase{"BackspaceIsAMiss", U"abc", 0, 8, false},
        JudgeCase{"EmptyLineMissesEverything", U"", 0, U'a', false},
        // Table A: the line's character before the expected one.
        JudgeCase{"ShaAsSya", U"sha", 1, U'y', true},
        JudgeCase{"NdAsNt", U"nda", 1, U't', true},
        JudgeCase{"IbAsIh", U"ibu", 1, U'h', true},
        JudgeCase{"TableANeverOnTheFirstCharacter", U"ha", 0, U'y', false},
        JudgeCase{"TableANeedsItsPreviousCharacter", U"aha", 1, U'y', false},
        // Table B: the line's character after the expected one.
        JudgeCase{"HuAsFu", U"hu", 0, U'f', true},
        JudgeCase{"JiAsZi", U"ji", 0, U'z', true},
        JudgeCase{"ThAsCh", U"thi", 0, U'c', true},
        JudgeCase{"HaIsNotFa", U"ha", 0, U'f', false},
        JudgeCase{"JaIsNotZa", U"ja", 0, U'z', false},
        JudgeCase{"TableBNeverOnTheLastCharacter", U"ah", 1, U'f', false},
        JudgeCase{"AlternativesAreLowerCaseOnly", U"hu", 0, U'F', false}),
    [](const auto& param) { return std::string(param.param.name); });

// Question "hu" on a mid-grey genre colour, with hit sounds on handles 1 and 2, so a test can tell
// which one played.
class JudgeInGame : public ::testing::Test {
 protected:
  RecordingDevice dev;
  GameState g;
  void SetUp() override {
    g.Dx = &dev;
    g.ScreenState = Screen::Typing;
    g.CurrentQuestion = 1;
    g.RomajiText[1] = U"hu";
    g.RomajiLen = 2;
    g.PerfectFlag = kTrue;
    g.GenreColor = {128, 128, 128};
    g.OkSound1 = 1;
    g.OkSound2 = 2;
  }
};

// The three queued randoms darken the colour by floor(20u). R gives 0.5 → 10, so 128 − 10 = 118; G
// gives 0.25 → 5, so 123; B gives 0 → 128. Then i completes "ji" on question 3 of 10, which moves
// to NextQuestion and leaves QuestionNo as it was.
TEST_F(JudgeInGame, TheAlternativeThatCompletesTheLineEndsTheQuestion) {
  g.GameLength = 10;
  g.QuestionNo = 3;
  g.TypedPos = 0;
  g.RomajiText[1] = U"ji";
  dev.QueueRandom({0.5f, 0.25f, 0.0f});  // darkening R, G, B
  JudgeKeystroke(g, U'z');
  EXPECT_EQ(g.GenreColor.r, 118);
  EXPECT_EQ(g.GenreColor.g, 123);
  EXPECT_EQ(g.GenreColor.b, 128);
  JudgeKeystroke(g, U'i');
  EXPECT_EQ(g.ScreenState, Screen::NextQuestion);
  EXPECT_EQ(g.QuestionNo, 3);
  EXPECT_EQ(g.CorrectCount, 2);
}

// Table A's alternatives may fall on a line's last character, and the key
// that completes the line through one ends the question like any other.
TEST_F(JudgeInGame, AnAlternativeOnTheLastCharacterCompletesTheLine) {
  struct Case {
    const char32_t* line;
    char32_t typed;
  };
  // Every line has two characters and TypedPos is 1, so the alternative lands on the last
  // character. g is shared, so each round resets the state and the counts first.
  for (const Case& c : {Case{U"sh", U'y'}, Case{U"nd", U't'}, Case{U"ib", U'h'}}) {
    for (int questionNo : {3, 10}) {
      g.GameLength = 10;
      g.QuestionNo = questionNo;
      g.ScreenState = Screen::Typing;
      g.RomajiText[1] = c.line;
      g.RomajiLen = 2;
      g.TypedPos = 1;
      g.CorrectCount = 0;
      g.MissCount = 0;
      JudgeKeystroke(g, c.typed);
      EXPECT_EQ(g.CorrectCount, 1) << ToUtf8(c.line);
      EXPECT_EQ(g.MissCount, 0) << ToUtf8(c.line);
      EXPECT_EQ(g.TypedPos, 2) << ToUtf8(c.line);
      EXPECT_EQ(g.ScreenState, questionNo == 10 ? Screen::GameEnd : Screen::NextQuestion)
          << ToUtf8(c.line) << " at question " << questionNo;
    }
  }
}

// The u completes "hu" on the last question, so the game ends and QuestionNo goes back to 0.
TEST_F(JudgeInGame, TheLastLineOfAGameEndsIt) {
  g.GameLength = 5;
  g.QuestionNo = 5;
  g.TypedPos = 1;
  JudgeKeystroke(g, U'u');
  EXPECT_EQ(g.ScreenState, Screen::GameEnd);
  EXPECT_EQ(g.QuestionNo, 0);
}

TEST_F(JudgeInGame, DarkeningStopsAtZero) {
  g.GameLength = 5;
  g.GenreColor = {5, 19, 0};
  // Each 0.99 gives floor(19.8) = 19. That takes 5 and 19 down to 0 and cannot push 0 below it.
  dev.QueueRandom({0.99f, 0.99f, 0.99f});
  JudgeKeystroke(g, U'h');
  EXPECT_EQ(g.GenreColor.r, 0);
  EXPECT_EQ(g.GenreColor.g, 0);
  EXPECT_EQ(g.GenreColor.b, 0);
}

// floor(20u) of the exact product: u = 0.94999999 gives 18, although 20u
// taken in single precision rounds up to 19.
TEST_F(JudgeInGame, DarkeningTakesTheExactProduct) {
  g.GameLength = 5;
  // This is the u the comment above describes, so R must come out as 128 − 18 = 110.
  dev.QueueRandom({0x1.e66666p-1f, 0.0f, 0.0f});
  JudgeKeystroke(g, U'h');
  EXPECT_EQ(g.GenreColor.r, 128 - 18);
}

TEST_F(JudgeInGame, BurstSizeFollowsTheGameLength) {
  for (int length : {5, 10, 20}) {
    g.GameLength = length;
    // Only 10- and 20-question games set BurstExtra, so the 7 survives the 5-question round.
    // TypedPos is reset each round so that h is a hit again.
    g.BurstExtra = 7;  // stays as it was in a practice game
    g.TypedPos = 0;
    JudgeKeystroke(g, U'h');
    EXPECT_EQ(g.BurstExtra, length == 5 ? 7 : length == 10 ? 0 : 1);
  }
}

// A hit throws two sparks in a 20-question game, one in a 10-question game
// and none in practice.
TEST_F(JudgeInGame, AHitThrowsSparksByTheGameLength) {
  for (auto [length, sparks] : {std::pair{5, 0}, {10, 1}, {20, 2}}) {
    // The pool is emptied each round, so only the sparks of this one hit are counted.
    for (Spark& spark : g.SparkPool) spark = Spark{};
    g.GameLength = length;
    g.TypedPos = 0;
    g.ScreenState = Screen::Typing;
    JudgeKeystroke(g, U'h');
    ASSERT_EQ(g.TypedPos, 1);
    int live = 0;
    for (const Spark& spark : g.SparkPool) live += spark.live == kTrue ? 1 : 0;
    EXPECT_EQ(live, sparks) << length << "-question game";
  }
}

TEST_F(JudgeInGame, AHitPlaysOneOfTheTwoHitSoundsAtRandom) {
  g.GameLength = 5;
  // The first three values feed the darkening and the fourth chooses the hit sound: 0.49 gives
  // handle 1 and 0.5 gives handle 2.
  dev.QueueRandom({0, 0, 0, 0.49f});
  JudgeKeystroke(g, U'h');
  g.TypedPos = 0;
  dev.QueueRandom({0, 0, 0, 0.5f});
  JudgeKeystroke(g, U'h');
  auto effects = dev.CallsOf(Op::RestartEffect);
  ASSERT_EQ(effects.size(), 2u);
  EXPECT_EQ(effects[0].handle, 1);
  EXPECT_EQ(effects[1].handle, 2);
}

}  // namespace
}  // namespace tavrin
