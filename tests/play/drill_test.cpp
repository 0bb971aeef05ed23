// The drill: a practice game of a player with weak keys picks the lines that
// hold them more often, every line still able to come; without weak keys, and
// in challenge games, the questions are picked as the game always picked them.

#include "play/drill.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/history_file.h"
#include "datafiles/history_keeper.h"
#include "datafiles/history_line.h"
#include "play/game_flow.h"
#include "support/history_records.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::Key;
using test::RecordOf;

// Ten questions; the lines of questions 3 and 8 hold a z.
const char32_t* const kLines[] = {U"kasa", U"ame", U"zaku", U"hana", U"tori", U"inu", U"neko", U"zubon", U"mado", U"kuruma"};
constexpr int kQuestions = 10;

// The history of taro, whose weakest key is z (5 missed of 10) while every
// other key goes right, and of hanako, who misses the k.
std::string HistoryBytes() {
  std::string bytes;
  for (int game = 0; game < 3; ++game) {
    bytes += HistoryLineOf(RecordOf(U"taro", 5, {Key(U'a', 30), Key(U'k', 10), Key(U'z', 5, 5)}, {{U'z', U'x', 5}}));
    bytes += HistoryLineOf(RecordOf(U"hanako", 5, {Key(U'k', 1, 9)}, {{U'k', U'l', 9}}));
  }
  return bytes;
}

class DrillPicks : public ::testing::Test {
 protected:
  void SetUp() override {
    g.Dx = &dev;
    g.RecordCount = kQuestions + 1;
    for (int k = 1; k <= kQuestions; ++k) g.RomajiText[k] = kLines[k - 1];
    g.PlayerName = U"taro";
    g.GameLength = 5;
    g.Drill = true;
  }
  void WithHistory(const std::string& bytes) {
    folder.Write(kHistoryFile, bytes);
    g.History = std::make_shared<HistoryKeeper>(folder.DataPath() + kHistoryFile);
  }
  // The questions NextQuestion picks for a game's worth of questions.
  std::vector<int> Picks(int count) {
    PrepareDrill(g);
    std::vector<int> picks;
    for (int n = 0; n < count; ++n) {
      g.QuestionNo = 0;
      NextQuestionFrame(g);
      picks.push_back(g.CurrentQuestion);
    }
    dev.ClearLog();
    return picks;
  }

  test::TempProgramFolder folder;
  RecordingDevice dev{5};
  std::unique_ptr<GameState> held = std::make_unique<GameState>();
  GameState& g = *held;
};

TEST_F(DrillPicks, TheLinesHoldingTheWeakestKeyComeMarkedlyMoreOften) {
  WithHistory(HistoryBytes());
  std::map<int, int> picked;
  constexpr int kDraws = 10000;
  for (int n = 0; n < kDraws / 20; ++n) {
    for (int q : Picks(20)) ++picked[q];
  }
  const int withZ = picked[3] + picked[8];
  // Uniform picking gives the two lines of ten a fifth of the picks; the
  // drill gives them 0.25 * 2/10 + 0.75 = 80 %.
  EXPECT_GT(withZ, kDraws * 7 / 10) << withZ << " of " << kDraws;
  EXPECT_LT(withZ, kDraws * 9 / 10) << withZ << " of " << kDraws;
  for (int q = 1; q <= kQuestions; ++q) EXPECT_GT(picked[q], kDraws / 100) << "question " << q << " still comes";
}

TEST_F(DrillPicks, TheChancesFollowTheMissRatesAndHowOftenALineAsksForTheKey) {
  KeyFigures z = Key(U'z', 1, 1);  // a miss in two
  KeyFigures k = Key(U'k', 3, 1);  // a miss in four
  const std::vector<WeakKey> weak = {{.figures = z}, {.figures = k}};
  const std::vector<double> shares = DrillSharesOf(g, weak);
  ASSERT_EQ(shares.size(), 10u);
  // s: kasa 0.25, zaku 0.5 + 0.25, neko 0.25, kuruma 0.25, zubon 0.5; S = 2.
  const double s[] = {0.25, 0, 0.75, 0, 0, 0, 0.25, 0.5, 0, 0.25};
  double sum = 0;
  for (int q = 0; q < 10; ++q) {
    sum += 0.25 / 10 + 0.75 * s[q] / 2;
    EXPECT_NEAR(shares[q], sum, 1e-12) << "question " << q + 1;
  }
  EXPECT_NEAR(shares.back(), 1.0, 1e-12);
  // No line holds the key: no leaning at all.
  EXPECT_TRUE(DrillSharesOf(g, std::vector<WeakKey>{{.figures = Key(U'q', 1, 1)}}).empty());
}

TEST_F(DrillPicks, WithoutWeakKeysOrInAChallengeTheGamePicksAsItAlwaysDid) {
  auto picksAndDraws = [this](bool drill, int length, const std::string& history) {
    dev.Seed(11);
    g.Drill = drill;
    g.GameLength = length;
    g.History.reset();
    if (!history.empty()) WithHistory(history);
    const int before = dev.RandomsDrawn();
    std::vector<int> picks = Picks(20);
    return std::pair(picks, dev.RandomsDrawn() - before);
  };
  const auto described = picksAndDraws(false, 5, "");
  const std::string noMisses = HistoryLineOf(RecordOf(U"taro", 5, {Key(U'a', 30)}));
  EXPECT_EQ(picksAndDraws(true, 5, noMisses), described) << "a history without a miss";
  EXPECT_EQ(picksAndDraws(true, 5, "\n"), described) << "no games kept";
  g.PlayerName = U"jiro";
  EXPECT_EQ(picksAndDraws(true, 5, HistoryBytes()), described) << "another player's weak keys";
  g.PlayerName = U"taro";
  EXPECT_EQ(picksAndDraws(true, 10, HistoryBytes()), picksAndDraws(false, 10, "")) << "a challenge game";
  EXPECT_NE(picksAndDraws(true, 5, HistoryBytes()).first, described.first) << "while a drill leans";
}

TEST(DrillGame, APracticeGameIsDrilledWhenTheDrillIsOn) {
  for (bool drill : {false, true}) {
    test::GameHarness h;
    std::vector<test::Question> questions;
    for (const char32_t* line : kLines) questions.push_back({"ジャンル", "問題", ToUtf8(line)});
    h.folder.Write("mondai.txt", test::BankBytes("試験", questions));
    h.folder.Write(kHistoryFile, HistoryBytes());
    h.form->SetProgress({.edition = "Tavrin", .drill = drill});
    ASSERT_FALSE(h.Start());
    test::PlayDriver d(h);
    for (int menu : {1, 0}) {
      d.ChooseMenu(menu);
      d.EnterName(menu == 1 ? "taro" : "");
      d.UntilState(Screen::ShowGenre);
      EXPECT_EQ(!h.g().DrillShares.empty(), drill && menu == 0) << "drill " << drill << ", menu " << menu;
      d.UntilState(Screen::Typing);
      h.dev.PressEscape();
      d.Frame();
    }
  }
}

}  // namespace
}  // namespace tavrin
