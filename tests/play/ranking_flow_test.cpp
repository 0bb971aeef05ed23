// Challenge games played to their ranking screens: the tables, markers and
// file afterwards, the sparkles of the new rows, the Perfect! picture, and the
// starfield only where it belongs.

#include <gtest/gtest.h>

#include <algorithm>

#include "effects/sparks.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

class RankingFlow : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};

  void SetUp() override {
    h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
    std::string ranks = "B\r\n";
    // Stored speeds 300, 250, 250, 200, 150 and accuracies 99, 98, 97, 96, 95
    // in both lengths.
    const char* speeds[] = {"300", "250", "250", "200", "150"};
    const char* accuracies[] = {"99", "98", "97", "96", "95"};
    for (int row = 0; row < 5; ++row) {
      for (int length = 0; length < 2; ++length) {
        ranks += "old,\r\n" + std::string(speeds[row]) + ",\r\nold,\r\n" + accuracies[row] + ",\r\n";
      }
    }
    h.folder.Write("rank.txt", ranks);
    h.dev.SetMsPerFlip(20);
    ASSERT_FALSE(h.Start());
    d.Frame();
  }

  // Plays a whole game; each line typed after `typingFrames` Typing frames,
  // the first one with a miss when `missFirst`.
  void PlayGame(int menu, int typingFrames, bool missFirst = false) {
    d.ChooseMenu(menu);
    d.EnterName(menu == 1 ? "十" : "二十");
    const int length = d.g().GameLength;
    for (int q = 1; q <= length; ++q) {
      d.UntilState(Screen::Typing);
      d.Frame(typingFrames);
      if (missFirst && q == 1) h.dev.Type("x");
      h.dev.Type(d.Line());
      d.Frame();
    }
    d.UntilState(Screen::Result);
  }

  int LiveSparks() {
    return static_cast<int>(std::count_if(d.g().SparkPool.begin(), d.g().SparkPool.end(),
                                          [](const Spark& s) { return s.live == kTrue; }));
  }
};

TEST_F(RankingFlow, TenQuestionGameEntersItsRankingAndSparkles) {
  // 7 keys in 120 ms of typing a question: 63 keys over 1.2 s gives 3150 a
  // minute, first place; one miss in 64 keys gives 98.44 %, second place.
  PlayGame(1, 6, true);
  EXPECT_EQ(d.g().SpeedText, U"3150.0");
  EXPECT_EQ(d.g().AccuracyText, U"98.44");
  h.dev.PressEnter();
  d.Frame();
  GameState& g = d.g();
  ASSERT_EQ(g.ScreenState, Screen::Ranking10);
  EXPECT_EQ(g.NewRank10Speed, 0);
  EXPECT_EQ(g.NewRank10Acc, 1);
  EXPECT_EQ(g.NewRank20Speed, 255);
  EXPECT_EQ(g.Rank10Speed[0].value, U"3150.0");
  EXPECT_EQ(g.Rank10Speed[1].value, U"300");
  EXPECT_EQ(g.Rank10Speed[4].value, U"200") << "150 fell off the table";
  EXPECT_EQ(g.Rank10Acc[1].value, U"98.44");
  EXPECT_EQ(g.Rank20Speed[0].value, U"300") << "the other length is untouched";

  const std::string file = h.folder.Read("rank.txt");
  const std::string firstRow =
      "B\r\n" + test::Cp932("十,\r\n3150.0,\r\nold,\r\n99,\r\nold,\r\n300,\r\nold,\r\n99,\r\n");
  EXPECT_EQ(file.substr(0, firstRow.size()), firstRow);

  // Every 30 ranking frames: five sparks across the speed row's name (row 0)
  // and five across the accuracy row's name (row 1), in yellow.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(h.RunUntil([](GameState& s) { return s.SparkleTick == 0; }, 31));
    std::vector<std::pair<int, int>> placed;
    for (const Spark& s : g.SparkPool) {
      if (s.live == kTrue && s.vy == 0.0f && s.r == 255 && s.g == 255 && s.b == 0) {
        placed.push_back({static_cast<int>(s.x), static_cast<int>(s.y)});
      }
    }
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::pair<int, int>>{{94, 190}, {118, 190}, {142, 190}, {166, 190}, {190, 190},
                                                        {390, 230}, {414, 230}, {438, 230}, {462, 230}, {486, 230}}));
    d.Frame();
  }

  // The markers stay when the ranking is opened again from the title, until
  // the next game mode is chosen.
  h.dev.PressEscape();
  d.Frame();
  d.ChooseMenu(3);
  EXPECT_EQ(g.NewRank10Speed, 0);
  h.dev.PressEscape();
  d.Frame();
  d.ChooseMenu(0);
  EXPECT_EQ(g.NewRank10Speed, 255);
  EXPECT_EQ(g.NewRank10Acc, 255);
}

// Two 10-question games in one run with the same result, as a player who
// plays evenly gets them: the later one ranks below the earlier in both
// tables. 99.33 % is not exact in binary, and its single-precision result
// lies above the number its text holds.
TEST(RankingTies, TheLaterOfTwoEqualGamesRanksBelowTheEarlier) {
  GameHarness h;
  PlayDriver d{h};
  // 33 keys a line and two misses in the first: the keys of the last line
  // come after the last Typing frame, so 297 correct against 2, 99.33 %.
  h.folder.Write("mondai.txt",
                 test::BankBytes("試験", {{"諺", "七転び八起き又花より団子", "nanakorobiyaokimatahanayoridangoo"}}));
  h.dev.SetMsPerFlip(20);
  ASSERT_FALSE(h.Start());
  d.Frame();
  for (const char* name : {"一", "二"}) {
    d.ChooseMenu(1);
    d.EnterName(name);
    for (int q = 1; q <= 10; ++q) {
      d.UntilState(Screen::Typing);
      d.Frame(10);
      h.dev.Type((q == 1 ? "xx" : "") + d.Line());
      d.Frame();
    }
    d.UntilState(Screen::Result);
    ASSERT_EQ(d.g().AccuracyText, U"99.33");
    h.dev.PressEnter();
    d.Frame();
    ASSERT_EQ(d.g().ScreenState, Screen::Ranking10);
    h.dev.PressEscape();
    d.Frame();
  }
  GameState& g = d.g();
  EXPECT_EQ(g.NewRank10Speed, 1);
  EXPECT_EQ(g.NewRank10Acc, 1);
  EXPECT_EQ(g.Rank10Speed[0].name, U"一");
  EXPECT_EQ(g.Rank10Acc[0].name, U"一");
  EXPECT_EQ(g.Rank10Acc[1].name, U"一二") << "name entry keeps the last name";
  EXPECT_EQ(g.Rank10Acc[1].value, U"99.33");
}

TEST_F(RankingFlow, TwentyQuestionGameSparklesInCyanOnItsOwnScreen) {
  PlayGame(2, 50);  // 133 keys over 20 s: 399 a minute; no miss: 100 %
  h.dev.PressEnter();
  d.Frame();
  GameState& g = d.g();
  ASSERT_EQ(g.ScreenState, Screen::Ranking20);
  EXPECT_EQ(g.Rank20Speed[0].value, U"399.0");
  EXPECT_EQ(g.Rank20Acc[0].value, U"100.00");
  EXPECT_EQ(g.NewRank20Speed, 0);
  EXPECT_EQ(g.NewRank20Acc, 0);
  ASSERT_TRUE(h.RunUntil([](GameState& s) { return s.SparkleTick == 0; }, 31));
  int cyan = 0;
  for (const Spark& s : g.SparkPool) {
    if (s.live == kTrue && s.vy == 0.0f && s.r == 159 && s.g == 255 && s.b == 255) ++cyan;
  }
  EXPECT_EQ(cyan, 10);
  // Ranking10 shows no sparkle for this game.
  h.dev.KeyDown(kKeyUp);
  d.Frame(40);
  for (const Spark& s : g.SparkPool) EXPECT_FALSE(s.live == kTrue && s.vy == 0.0f && s.r == 255 && s.b == 0);
}

TEST_F(RankingFlow, APerfectLineShowsThePictureAndAMissedOneDoesNot) {
  d.ChooseMenu(1);
  d.EnterName("p");
  d.UntilState(Screen::Typing);
  d.Frame();
  h.dev.Type("xhujisan");  // a miss: no picture
  d.Frame();
  EXPECT_FALSE(d.g().SparkPool[kPerfectFirstSlot].live == kTrue &&
               d.g().SparkPool[kPerfectFirstSlot].vy < 1.0f && d.g().SparkPool[kPerfectFirstSlot].r == 250);
  d.UntilState(Screen::Typing);
  d.Frame();
  h.dev.Type("hujisan");
  d.Frame();
  // Placed by the completing keystroke, moved and drawn once in the same frame.
  const Spark& first = d.g().SparkPool[kPerfectFirstSlot];
  EXPECT_EQ(first.live, kTrue);
  EXPECT_NEAR(first.x, 66, 0.3);
  EXPECT_NEAR(first.y, 112, 0.5);
  EXPECT_EQ(first.r, 250);
  EXPECT_EQ(first.g, 122);
  EXPECT_EQ(first.b, 58);
  EXPECT_EQ(LiveSparks() >= kPerfectDots, true);
}

TEST_F(RankingFlow, StarfieldNeverRunsInTenQuestionOrPracticeGames) {
  for (int menu : {0, 1}) {
    d.ChooseMenu(menu);
    d.EnterName("s");
    const int length = d.g().GameLength;
    for (int q = 1; q <= length; ++q) {
      d.UntilState(Screen::Typing);
      EXPECT_EQ(d.g().WarpOn, kFalse);
      h.dev.Type(d.Line());
      d.Frame();
    }
    d.UntilState(Screen::Result);
    h.dev.PressEnter();
    d.Frame();
    if (d.g().ScreenState != Screen::Title) {
      h.dev.PressEscape();
      d.Frame();
    }
    for (const WarpDot& dot : d.g().WarpDots) EXPECT_EQ(dot.live, kFalse);
    EXPECT_TRUE(h.dev.CallsOf(Op::DrawCircle).empty());
  }
}

}  // namespace
}  // namespace tavrin
