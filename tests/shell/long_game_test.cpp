// Games at the far ends of time and counting, played whole through Form1 on
// the recording backend: the tick count wrapping during a game, and a game
// with more misses than a 16-bit counter holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

constexpr std::uint32_t kMsPerFrame = 20;
constexpr int kTypingFrames = 50;  // 1000 ms of typing time per question

// One question, so every pick is bank question 1.
void UseOneQuestionBank(GameHarness& h) {
  h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
}

// What a game looked like: every change of screen state with the frame it
// came in, and the figures at the end.
struct GameTrail {
  std::vector<std::pair<int, Screen>> states;
  std::uint32_t typingMs = 0;
  std::u32string speedText, accuracyText;
  int correct = 0, missed = 0;
};

// A 10-question game: each line typed in one batch after 50 typing frames,
// question 3 with a miss first. The clock starts at `start`.
GameTrail PlayTenQuestions(std::uint32_t start) {
  GameTrail trail;
  GameHarness h;
  UseOneQuestionBank(h);
  h.dev.SetTime(start);
  h.dev.SetMsPerFlip(kMsPerFrame);
  EXPECT_FALSE(h.Start());
  Screen last = h.g().ScreenState;
  int frame = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      EXPECT_FALSE(h.Frames(1)) << "the program ended";
      ++frame;
      if (h.g().ScreenState != last) trail.states.emplace_back(frame, last = h.g().ScreenState);
    }
  };
  auto until = [&](Screen state) {
    for (int i = 0; i < 1000 && h.g().ScreenState != state; ++i) frames(1);
    EXPECT_EQ(h.g().ScreenState, state);
  };

  h.dev.KeyDown(kKeyDown);
  frames(1);
  h.dev.PressEnter();
  frames(1);
  h.dev.Type("w");
  h.dev.Advance(25);
  h.dev.PressEnter();
  frames(1);
  for (int q = 1; q <= 10; ++q) {
    until(Screen::Typing);
    frames(kTypingFrames);
    h.dev.Type(q == 3 ? "xhujisan" : "hujisan");
    frames(1);
  }
  until(Screen::Result);
  const GameState& g = h.g();
  trail.typingMs = g.TypingMs;
  trail.speedText = g.SpeedText;
  trail.accuracyText = g.AccuracyText;
  trail.correct = g.CorrectCount;
  trail.missed = g.MissCount;
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWarning).empty());
  return trail;
}

// The clock starts far from the wrap, or so that the wrap comes on the first
// frame, in the game intro, while typing the first line, or halfway through.
class TickWrap : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(TickWrap, AGameAcrossTheWrapRunsFrameForFrameAsAnyOther) {
  static const GameTrail reference = PlayTenQuestions(100000);
  // 10 x 1000 ms of typing; the last keystroke is followed by no Typing frame,
  // so 63 hits count: 63 / 10 s x 60 = 378.0 a minute, 63 / 64 = 98.44 %.
  ASSERT_EQ(reference.typingMs, 10000u);
  ASSERT_EQ(reference.speedText, U"378.0");
  ASSERT_EQ(reference.accuracyText, U"98.44");

  const GameTrail wrapped = PlayTenQuestions(GetParam());
  EXPECT_EQ(wrapped.states, reference.states);
  EXPECT_EQ(wrapped.typingMs, reference.typingMs);
  EXPECT_EQ(wrapped.speedText, reference.speedText);
  EXPECT_EQ(wrapped.accuracyText, reference.accuracyText);
  EXPECT_EQ(wrapped.correct, 70);
  EXPECT_EQ(wrapped.missed, 1);
}

INSTANTIATE_TEST_SUITE_P(Starts, TickWrap,
                         ::testing::Values(0xFFFFFFFFu, 0xFFFFFFFFu - 1000, 0xFFFFFFFFu - 4200,
                                           0xFFFFFFFFu - 16000));

TEST(TickWrap, APhaseAcrossTheWrapEndsAfterStrictlyMoreThanItsTime) {
  GameHarness h;
  UseOneQuestionBank(h);
  PlayDriver d(h);
  h.dev.SetMsPerFlip(0);
  ASSERT_FALSE(h.Start());
  d.ChooseMenu(0);
  d.EnterName("w");
  h.dev.Advance(1501);
  d.Frame(2);  // GameIntro ends, then NextQuestion marks the genre phase
  ASSERT_EQ(h.g().ScreenState, Screen::ShowGenre);
  // The genre phase began 400 ms before the wrap.
  h.dev.SetTime(0xFFFFFFFFu - 399);
  h.g().PhaseMark = h.dev.Now();
  h.dev.Advance(1000);  // now 600, after the wrap: exactly 1000 ms
  d.Frame();
  EXPECT_EQ(h.g().ScreenState, Screen::ShowGenre);
  h.dev.Advance(1);
  d.Frame();
  EXPECT_EQ(h.g().ScreenState, Screen::ShowQuestion);
  EXPECT_EQ(h.g().PhaseMark, 601u);

  // Typing time across the wrap adds the milliseconds that passed.
  h.dev.SetTime(0xFFFFFFFFu - 9);
  h.g().PhaseMark = h.dev.Now();
  h.dev.Advance(1001);
  d.Frame();
  ASSERT_EQ(h.g().ScreenState, Screen::Typing);
  const std::uint32_t before = h.g().TypingMs;
  h.dev.Advance(30);
  d.Frame();
  EXPECT_EQ(h.g().TypingMs, before + 30);
}

// A player who misses 70,123 times before the first hit: more misses than a
// 16-bit counter, or the 16-bit sum of both counters, could hold. (Hits cannot
// get there: 20 lines of at most 255 characters are 5,100.)
TEST(LongGame, SeventyThousandMissesCountOnAndTheFiguresStayReadable) {
  GameHarness h;
  UseOneQuestionBank(h);
  PlayDriver d(h);
  h.dev.SetMsPerFlip(kMsPerFrame);
  ASSERT_FALSE(h.Start());
  d.Frame();
  d.ChooseMenu(1);
  d.EnterName("miss");
  d.UntilState(Screen::Typing);

  constexpr int kMisses = 70123;
  constexpr int kPerFrame = 40;
  for (int sent = 0; sent < kMisses;) {
    for (int i = 0; i < kPerFrame && sent < kMisses; ++i, ++sent) h.dev.KeyPress(U'x');
    h.dev.ClearLog();  // keeps the log to one frame
    d.Frame();
  }
  GameState& g = h.g();
  EXPECT_EQ(g.MissCount, kMisses);
  EXPECT_EQ(g.CorrectCount, 0);
  EXPECT_EQ(g.ScreenState, Screen::Typing);
  const int frame = h.dev.Flips() - 1;
  // Four digits show the last four; no hit yet leaves the accuracy text empty.
  EXPECT_TRUE(h.dev.FindText(frame, "誤タイプ 0123"));
  EXPECT_TRUE(h.dev.FindText(frame, "確率　"));
  EXPECT_TRUE(h.dev.FindText(frame, "速度　.0"));

  // One hit against 70,123 misses is 0.0014 %: shown as .00.
  h.dev.Type("h");
  d.Frame();
  EXPECT_EQ(g.AccuracyText, U".00");
  EXPECT_TRUE(h.dev.FindText(h.dev.Flips() - 1, "正タイプ 0001"));
  h.dev.Type("ujisan");
  d.Frame();
  // The display of the next question's first frame shows it.
  EXPECT_TRUE(h.dev.FindText(h.dev.Flips() - 1, "確率　.00"));

  for (int q = 2; q <= 10; ++q) {
    d.UntilState(Screen::Typing);
    d.Frame(kTypingFrames);
    h.dev.Type("hujisan");
    d.Frame();
  }
  d.UntilState(Screen::Result);
  EXPECT_EQ(g.CorrectCount, 70);
  EXPECT_EQ(g.MissCount, kMisses);
  // The last Typing frame saw 63 hits in 1754 x 20 + 20 + 9 x 1000 ms:
  // 63 / 44.1 s x 60 = 85.71 a minute; 63 / 70,186 = 0.0898 % -> .09.
  EXPECT_EQ(g.TypingMs, 44100u);
  EXPECT_EQ(g.SpeedText, U"85.7");
  EXPECT_EQ(g.AccuracyText, U".09");
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWarning).empty());

  // The tiny accuracy still enters the empty rankings, and is written.
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(g.ScreenState, Screen::Ranking10);
  EXPECT_EQ(g.Rank10Acc[0].value, U".09");
  EXPECT_NE(h.folder.Read("rank.txt").find("miss,\r\n.09,\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
