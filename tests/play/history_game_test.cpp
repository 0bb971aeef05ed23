// Whole games and the history: each finished game is kept as one record
// beside the rankings, a game left with Escape is not, a history that cannot
// be written leaves the game as it was; Tab on the result shows the weak-key
// page and takes the player back, and a Tab anywhere else changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datafiles/history_file.h"
#include "datafiles/history_keeper.h"
#include "datafiles/history_line.h"
#include "datafiles/ranking.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

using test::GameHarness;
using test::PlayDriver;

class HistoryGame : public ::testing::Test {
 protected:
  GameHarness h;
  PlayDriver d{h};

  void SetUp() override {
    h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}, {"川", "利根川", "tonegawa"}}));
    h.folder.Write("rank.txt", test::EmptyRankingBytes());
    h.dev.SetMsPerFlip(20);
  }

  std::string File() const { return h.folder.DataPath() + kHistoryFile; }

  // What a frame drew over the sparks.
  std::vector<std::string> Screen(int frame) const {
    std::vector<std::string> drawn;
    for (const Call& call : h.dev.Drawn(frame)) {
      if (call.text != U"★") drawn.push_back(Describe(call));
    }
    return drawn;
  }

  // The games in the history file, once every game kept is written.
  std::vector<GameRecord> Kept() {
    if (h.g().History) h.g().History->Flush();
    return ReadHistoryTail(File(), 100).records;
  }

  // From the title, a game of the menu entry under `name`, the first line
  // typed with `firstMiss` in front of it, to the result screen.
  void PlayToResult(int menu, const std::string& name, const std::string& firstMiss = "") {
    d.ChooseMenu(menu);
    d.EnterName(name);
    for (int q = 1; q <= d.g().GameLength; ++q) {
      d.UntilState(Screen::Typing);
      d.Frame(5);
      h.dev.Type((q == 1 ? firstMiss : "") + d.Line());
      d.Frame();
    }
    d.UntilState(Screen::Result);
  }
};

TEST_F(HistoryGame, AFinishedGameIsKeptAsTheResultShowedIt) {
  ASSERT_FALSE(h.Start());
  PlayToResult(1, "taro", "q");
  const GameState& g = h.g();
  const std::vector<GameRecord> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  const GameRecord& r = kept[0];
  EXPECT_EQ(r.name, U"taro");
  EXPECT_EQ(r.edition, "Tavrin");
  EXPECT_EQ(r.length, 10);
  EXPECT_EQ(r.romaji, RomajiMode::Standard);
  EXPECT_EQ(r.correct, g.CorrectCount);
  EXPECT_EQ(r.misses, 1);
  EXPECT_EQ(r.typingMs, g.TypingMs);
  EXPECT_EQ(r.speed, ValueOf(g.SpeedText));
  EXPECT_EQ(r.accuracy, ValueOf(g.AccuracyText));
  ASSERT_EQ(r.questions.size(), 10u);
  std::uint32_t typing = 0;
  for (int q = 0; q < 10; ++q) {
    EXPECT_EQ(r.questions[q].number, g.AskedQuestions[q]);
    typing += r.questions[q].typingMs;
  }
  EXPECT_EQ(typing, g.TypingMs);
  EXPECT_EQ(r.time.size(), 25u) << r.time;
  // The first line's first key: a q for the line's own first character.
  const char32_t first = g.RomajiText[g.AskedQuestions[0]][0];
  const auto missed = std::find_if(r.keys.begin(), r.keys.end(), [](const KeyFigures& k) { return k.missed; });
  ASSERT_NE(missed, r.keys.end());
  EXPECT_EQ(missed->key, first);
  EXPECT_EQ(missed->missed, 1u);
  EXPECT_EQ(r.instead, (std::vector<KeyInstead>{{first, U'q', 1}}));
  EXPECT_EQ(HistoryLineOf(r), HistoryLineOf(g.ThisGame)) << "kept as the game counted it";
}

TEST_F(HistoryGame, AGameLeftWithEscapeIsNotKeptAPracticeGameIs) {
  ASSERT_FALSE(h.Start());
  d.ChooseMenu(2);
  d.EnterName("taro");
  d.UntilState(Screen::Typing);
  h.dev.PressEscape();
  d.Frame();
  ASSERT_EQ(h.g().ScreenState, Screen::Title);
  EXPECT_TRUE(Kept().empty());
  EXPECT_FALSE(std::filesystem::exists(File()));

  PlayToResult(0, "");
  const std::vector<GameRecord> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].length, 5);
  EXPECT_EQ(kept[0].name, U"taro") << "the name left from the game before";
}

TEST_F(HistoryGame, AHistoryThatCannotBeWrittenIsToldAndTheGameGoesOn) {
  std::filesystem::create_directory(File());
  ASSERT_FALSE(h.Start());
  testing::internal::CaptureStderr();
  PlayToResult(1, "taro");
  h.g().History->Flush();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("tavrin: " + File() + ": cannot open the history: Is a directory; this game is not kept"),
            std::string::npos)
      << told;
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(h.g().ScreenState, Screen::Ranking10);
  EXPECT_EQ(h.g().Rank10Speed[0].name, U"taro");
}

TEST_F(HistoryGame, TabOnTheResultShowsTheWeakKeyPageAndTakesThePlayerBack) {
  ASSERT_FALSE(h.Start());
  PlayToResult(1, "taro", "q");
  const int resultFrame = h.NextFrame() - 1;

  h.dev.KeyDown(kKeyTab);
  d.Frame();
  ASSERT_EQ(h.g().ScreenState, Screen::WeakKeyPage);
  EXPECT_TRUE(h.dev.FindText(h.NextFrame() - 1, "苦手キー"));
  EXPECT_FALSE(h.dev.FindText(h.NextFrame() - 1, "FINISH!"));
  ASSERT_EQ(h.g().WeakKeys.weakest.size(), 1u);
  EXPECT_EQ(h.g().WeakKeys.weakest[0].instead, U'q');
  // The sparks of the Perfect picture fly on under the page (frame step 4).
  const std::vector<Call> texts = h.dev.Texts(h.NextFrame() - 1);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front().text, U"★");

  // Enter does nothing here; the ranking is entered only from the result.
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(h.g().ScreenState, Screen::WeakKeyPage);
  EXPECT_EQ(h.g().NewRank10Speed, kNoRow);

  for (int key : {kKeyEscape, kKeyTab}) {
    h.dev.KeyDown(key);
    d.Frame();
    ASSERT_EQ(h.g().ScreenState, Screen::Result);
    EXPECT_EQ(Screen(h.NextFrame() - 1), Screen(resultFrame)) << "the result as it was";
    h.dev.KeyDown(kKeyTab);
    d.Frame();
    ASSERT_EQ(h.g().ScreenState, Screen::WeakKeyPage);
  }
  h.dev.KeyDown(kKeyTab);
  d.Frame();
  h.dev.PressEnter();
  d.Frame();
  EXPECT_EQ(h.g().ScreenState, Screen::Ranking10);
  EXPECT_EQ(h.g().Rank10Speed[0].name, U"taro");
  EXPECT_EQ(h.g().NewRank10Speed, 0);
}

// The same keys twice, the second time with Tab pressed on every screen
// along the way (on the result twice in one frame, there and back): every
// frame drawn and every sound played is the same.
TEST(TabElsewhere, ChangesNothingTheGameDrawsOrPlays) {
  auto play = [](bool withTabs) {
    GameHarness h(7);
    h.folder.Write("mondai.txt", test::BankBytes("試験", {{"山", "富士山", "hujisan"}}));
    h.folder.Write("rank.txt", test::EmptyRankingBytes());
    h.dev.SetMsPerFlip(20);
    EXPECT_FALSE(h.Start());
    PlayDriver d(h);
    auto tab = [&] {
      if (withTabs) h.dev.KeyDown(kKeyTab);
    };
    tab();
    d.Frame();
    h.dev.KeyDown(kKeyDown);
    tab();
    d.Frame();
    h.dev.PressEnter();
    d.Frame();
    tab();
    h.dev.Type("ta");
    tab();
    h.dev.Type("ro");
    d.Frame();
    h.dev.Advance(25);
    h.dev.PressEnter();
    tab();
    d.Frame();
    for (int q = 1; q <= 10; ++q) {
      d.UntilState(Screen::ShowQuestion);
      tab();
      d.UntilState(Screen::Typing);
      d.Frame(3);
      h.dev.Type("hu");
      tab();
      h.dev.Type("x");
      tab();
      h.dev.Type("jisan");
      d.Frame();
    }
    d.UntilState(Screen::Result);
    tab();
    tab();
    d.Frame();
    h.dev.PressEnter();
    d.Frame();
    tab();
    h.dev.KeyDown(kKeyDown);
    tab();
    d.Frame(40);
    h.dev.PressEscape();
    tab();
    d.Frame();
    EXPECT_EQ(h.g().ScreenState, Screen::Title);
    std::vector<std::string> log;
    for (const Call& call : h.dev.Log()) log.push_back(Describe(call));
    return log;
  };
  const std::vector<std::string> without = play(false);
  const std::vector<std::string> with = play(true);
  EXPECT_EQ(with.size(), without.size());
  EXPECT_TRUE(with == without);
}

}  // namespace
}  // namespace tavrin
