// Whole games played by scripted keys and ticks on the recording backend,
// with the figures checked against values worked out by hand.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

constexpr std::uint32_t kMsPerFrame = 20;
constexpr int kTypingFramesPerQuestion = 50;  // 1000 ms of typing time each

class Scenario : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};

  void SetUp() override {
    // One question: every pick is bank question 1.
    h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
    h.dev.SetMsPerFlip(kMsPerFrame);
    ASSERT_FALSE(h.Start());
    d.Frame();
  }

  void AnswerWith(const std::string& keys) { d.Answer(keys, kTypingFramesPerQuestion); }

  int CountSince(std::size_t from, const std::string& what) {
    auto trail = h.dev.SoundTrail();
    return static_cast<int>(std::count(trail.begin() + static_cast<long>(from), trail.end(), what));
  }

  int SwitchesToTheSecondTune() { return CountSince(0, "PlayTune BGM2.MID"); }
};

TEST_F(Scenario, TenQuestionGameWithMissesAlternativesAndPerfectLines) {
  d.ChooseMenu(1);
  d.EnterName("たろう");
  d.UntilState(Screen::NextQuestion);
  EXPECT_EQ(h.dev.PlayingTune(), h.dev.CallsOf(Op::LoadTune).back().handle);
  EXPECT_EQ(h.dev.TuneFile(h.dev.PlayingTune()).substr(h.dev.TuneFile(h.dev.PlayingTune()).size() - 7), "BGM.MID");

  AnswerWith("hujisan");                      // 1: exact
  AnswerWith("fuzisan");                      // 2: through the alternatives
  AnswerWith("xhujisan");                     // 3: one miss, line completed in the same batch
  EXPECT_EQ(d.g().MissFlash, kTrue) << "the flash waits for the next Typing frame";
  const auto beforeQuestion4 = h.dev.SoundTrail().size();
  d.UntilState(Screen::Typing);
  d.Frame();
  EXPECT_EQ(CountSince(beforeQuestion4, "RestartEffect miss.wav"), 1);
  EXPECT_EQ(d.g().MissFlash, kFalse);
  h.dev.Type("hujisan");
  d.Frame();
  for (int q = 5; q <= 10; ++q) AnswerWith("hujisan");

  d.UntilState(Screen::Result);
  GameState& g = d.g();
  // Nine lines of 7 are counted (the last keystroke is followed by no Typing
  // frame), over 10 x 1000 ms of typing time: 63 / 10 s x 60 = 378.0. One miss:
  // 63 / 64 = 98.4375 % -> 98.44. Question 4 had one Typing frame (20 ms) less.
  EXPECT_EQ(g.CorrectCount, 70);
  EXPECT_EQ(g.MissCount, 1);
  EXPECT_EQ(g.TypingMs, 10u * 1000u - 980u);
  // 63 / 9.02 s x 60 = 419.0687... -> 419.1
  EXPECT_EQ(g.SpeedText, U"419.1");
  EXPECT_FLOAT_EQ(g.Speed, 419.1f);
  EXPECT_EQ(g.AccuracyText, U"98.44");
  EXPECT_EQ(g.QuestionNo, 0);
  EXPECT_EQ(g.WarpOn, kFalse);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g.AskedQuestions[i], 1);

  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(g.ScreenState, Screen::Ranking10);
  EXPECT_EQ(g.NewRank10Speed, 0);
  EXPECT_EQ(g.NewRank10Acc, 0);
  EXPECT_EQ(g.Rank10Speed[0].name, U"たろう");
  // Written at once, not only at shut-down.
  const std::string file = h.folder.Read("rank.txt");
  EXPECT_NE(file.find(test::Cp932("たろう,\r\n419.1,\r\nたろう,\r\n98.44,\r\n")), std::string::npos);
  EXPECT_EQ(h.dev.PlayingTune(), kNoHandle) << "the ranking after a game plays no music";
}

TEST_F(Scenario, TwentyQuestionGameSwitchesTuneAndStarfieldAtQuestionEleven) {
  d.ChooseMenu(2);
  d.EnterName("yuki");
  for (int q = 1; q <= 9; ++q) AnswerWith("hujisan");
  d.UntilState(Screen::Typing);
  d.Frame();
  EXPECT_EQ(d.g().QuestionNo, 10);
  EXPECT_EQ(d.g().WarpOn, kFalse);
  EXPECT_EQ(d.g().BurstExtra, 1);
  h.dev.ClearLog();
  h.dev.Type("hujisan");
  d.Frame();
  EXPECT_EQ(d.g().QuestionNo, 11);
  EXPECT_EQ(d.g().WarpOn, kTrue);
  auto trail = h.dev.SoundTrail();
  trail.erase(trail.begin(), trail.begin() + 7);  // the seven hit sounds of the line
  EXPECT_EQ(trail,
            (std::vector<std::string>{"StopTune BGM.MID", "SetMasterVolume 968",
                                      "LoadTune BGM2.MID", "SetRepeats BGM2.MID 999",
                                      "PlayTune BGM2.MID", "RestartEffect ready.wav"}));
  for (int q = 11; q <= 20; ++q) AnswerWith("hujisan");
  d.UntilState(Screen::Result);
  EXPECT_EQ(d.g().WarpOn, kFalse);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Ranking20);
  EXPECT_EQ(d.g().NewRank20Speed, 0);
  EXPECT_EQ(d.g().NewRank10Speed, 255);
  h.dev.PressEscape();
  d.Frame();
  EXPECT_EQ(h.dev.MasterVolume(), 968) << "never set back";
  EXPECT_EQ(h.dev.CallsOf(Op::SetMasterVolume).size(), 1u);
}

TEST_F(Scenario, PracticeGameIsNeverRecorded) {
  const std::string before = h.folder.Read("rank.txt");
  d.ChooseMenu(0);
  d.EnterName("p");
  for (int q = 1; q <= 5; ++q) AnswerWith("hujisan");
  d.UntilState(Screen::Result);
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Title);
  EXPECT_EQ(h.dev.TuneFile(h.dev.PlayingTune()).substr(h.dev.TuneFile(h.dev.PlayingTune()).size() - 9),
            "title.mid");
  EXPECT_EQ(h.folder.Read("rank.txt"), before);
  EXPECT_EQ(d.g().Rank10Speed[0].name, U"");
}

TEST_F(Scenario, EscapeDoesNothingOutsideTypingNameEntryRankingsAndTitle) {
  d.ChooseMenu(1);
  h.dev.Type("e");
  d.Frame();
  h.dev.Advance(25);
  h.dev.PressEnter();
  h.dev.PressEscape();  // finds GameIntro
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::GameIntro);
  for (Screen state : {Screen::ShowGenre, Screen::ShowQuestion}) {
    d.UntilState(state);
    h.dev.PressEscape();
    d.Frame();
    EXPECT_NE(d.g().ScreenState, Screen::Title);
  }
  // The Escape right after the completing key finds NextQuestion, and the
  // character after it is neither a hit nor a miss.
  d.UntilState(Screen::Typing);
  d.Frame();
  h.dev.Type("hujisan");
  h.dev.PressEscape();
  h.dev.KeyPress(U'q');
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::ShowGenre);
  EXPECT_EQ(d.g().MissCount, 0);
  EXPECT_EQ(d.g().CorrectCount, 7);

  // Escape while typing leaves the game; its character is not judged.
  d.UntilState(Screen::Typing);
  d.Frame();
  h.dev.PressEscape();
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Title);
  EXPECT_EQ(d.g().MissCount, 0);
}

TEST_F(Scenario, EscapeDuringTypingPastQuestionElevenStopsTheStarfield) {
  d.ChooseMenu(2);
  d.EnterName("w");
  for (int q = 1; q <= 10; ++q) AnswerWith("hujisan");
  d.UntilState(Screen::Typing);
  ASSERT_EQ(d.g().WarpOn, kTrue);
  h.dev.PressEscape();
  d.Frame();
  EXPECT_EQ(d.g().WarpOn, kFalse);
  // The next 20-question game switches tunes again at its question 11.
  d.ChooseMenu(2);
  d.EnterName("");
  const auto switches = SwitchesToTheSecondTune();
  for (int q = 1; q <= 10; ++q) AnswerWith("hujisan");
  d.UntilState(Screen::ShowGenre);
  EXPECT_EQ(SwitchesToTheSecondTune(), switches + 1);
  EXPECT_EQ(d.g().WarpOn, kTrue);
}

TEST_F(Scenario, PhasesEndOnlyWhenStrictlyMoreTimeHasPassed) {
  h.dev.SetMsPerFlip(0);
  d.ChooseMenu(1);
  h.dev.Type("t");
  d.Frame();
  h.dev.Advance(21);
  h.dev.PressEnter();
  d.Frame();
  ASSERT_EQ(d.g().ScreenState, Screen::GameIntro);
  h.dev.Advance(1500);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::GameIntro);
  h.dev.Advance(1);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::NextQuestion);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::ShowGenre);
  h.dev.Advance(1000);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::ShowGenre);
  h.dev.Advance(1);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::ShowQuestion);
  h.dev.Advance(1000);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::ShowQuestion);
  h.dev.Advance(1);
  d.Frame();
  EXPECT_EQ(d.g().ScreenState, Screen::Typing);
  EXPECT_EQ(d.g().PerfectFlag, kTrue);
}

TEST_F(Scenario, TypingTimeRunsOnAcrossTheWrapOfTheTickCount) {
  h.dev.SetTime(0xFFFFFFFFu - 3000);
  d.ChooseMenu(1);
  d.EnterName("w");
  d.UntilState(Screen::Typing);
  d.Frame(300);  // 6 s of typing across the wrap
  EXPECT_EQ(d.g().TypingMs, 6000u);
  h.dev.Type("huji");
  d.Frame(2);
  // 4 correct keystrokes in 6.04 s: 39.735... per minute.
  EXPECT_EQ(d.g().TypingMs, 6040u);
  EXPECT_EQ(d.g().SpeedText, U"39.7");
}

}  // namespace
}  // namespace tavrin
