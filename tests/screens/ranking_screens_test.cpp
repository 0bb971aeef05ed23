/*
 * Tests the two ranking screens by filling the four rank tables of a GameState with fixed rows,
 * then checking what Ranking10Frame and Ranking20Frame draw and how they launch sparkles. The
 * fixture tests run frames through a GameHarness and compare them with golden files. The other
 * tests call the frame functions directly on a bare RecordingDevice and GameState, reading texts
 * from frame 0 and counting live slots of SparkPool. The sparkle tests rely on one SparkleTick
 * counter that both screens advance, launching five sparks per new row when it wraps.
 */
#include "screens/ranking_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/recording/recording_device.h"
#include "support/game_harness.h"
#include "support/golden.h"

namespace tavrin::test {
namespace {

// Converts each UTF-8 name and value pair with FromUtf8 and stores pair r in row r; rows past the
// vector's end stay as a default RankTable leaves them.
RankTable Table(std::vector<std::pair<std::string, std::string>> rows) {
  RankTable table;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    table[r] = {FromUtf8(rows[r].first), FromUtf8(rows[r].second)};
  }
  return table;
}

// Gives every table five rows that mix ASCII, full-width and kana names, a tie (250 twice in
// Rank10Speed) and empty rows holding "0", so the goldens cover each of these shapes.
void FillTables(GameState& g) {
  g.Rank10Speed = Table({{"たろう", "312.5"}, {"Hanako", "250"}, {"ＡＢＣ", "250"},
                         {"x", "120.0"}, {"", "0"}});
  g.Rank10Acc = Table({{"はなこ", "99.87"}, {"たろう", "98.7"}, {"Hanako", "90"},
                       {"", "0"}, {"", "0"}});
  g.Rank20Speed = Table({{"じろう", "280.3"}, {"ＡＢＣ", "200"}, {"", "0"}, {"", "0"},
                         {"", "0"}});
  g.Rank20Acc = Table({{"ＡＢＣ", "100"}, {"じろう", "97.25"}, {"さぶろう", "88.1"},
                       {"Hanako", "75"}, {"x", "60"}});
}

// Counts only slots whose live flag equals kTrue, so a spark from any earlier launch still counts
// while it lives.
int LiveSparks(const GameState& g) {
  int n = 0;
  for (const Spark& s : g.SparkPool) n += s.live == kTrue;
  return n;
}

// ---- Whole frames, kept as golden files --------------------------------

class RankingFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(h.Start());
    h.Frames(1);  // frame 0 also holds the start-up's calls
    // The tables are filled after start-up and its first frame, so the frames under test draw
    // these rows rather than whatever start-up left there.
    FillTables(h.g());
  }
  // Describe() of every call of the next n frames, each frame headed by a
  // "# frame" line.
  std::vector<std::string> RunFrames(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
      // NextFrame is read before the frame runs, so f is the index of the frame that Frames(1)
      // then records.
      const int f = h.NextFrame();
      h.Frames(1);
      lines.push_back("# frame " + std::to_string(i + 1));
      for (std::string& line : h.dev.DescribeFrame(f, false)) lines.push_back(std::move(line));
    }
    return lines;
  }

  GameHarness h;
};

TEST_F(RankingFrames, Ranking10WithoutRecords) {
  h.g().ScreenState = Screen::Ranking10;
  EXPECT_TRUE(MatchesGolden(RunFrames(1), "screens/golden/ranking10.txt"));

  // Taken after the first frame, so the 60 later frames must draw no random numbers at all.
  const int randoms = h.dev.RandomsDrawn();
  h.Frames(60);
  EXPECT_EQ(LiveSparks(h.g()), 0) << "no record, no sparkle";
  // NextFrame() - 1 is the last frame that ran.
  EXPECT_TRUE(h.dev.FindText(h.NextFrame() - 1, "★") == std::nullopt);
  EXPECT_EQ(h.dev.RandomsDrawn(), randoms);
}

TEST_F(RankingFrames, Ranking20SparklesOverItsNewRowsUnderTheTexts) {
  GameState& g = h.g();
  g.ScreenState = Screen::Ranking20;
  g.NewRank20Speed = 0;
  g.NewRank20Acc = 4;
  g.NewRank10Speed = 2;  // belongs to the other screen
  // At 29 the first frame's tick is the 30th, which launches; row 2 of the 10-question speed table
  // must not sparkle on this screen.
  g.SparkleTick = 29;
  // Frame 1 launches the sparkles after the texts; frame 2 moves and draws
  // them before the texts.
  EXPECT_TRUE(MatchesGolden(RunFrames(2), "screens/golden/ranking20_sparkles.txt"));
  // Two marked rows of five sparks each.
  EXPECT_EQ(LiveSparks(g), 10);
}

// ---- The texts, spelled out ------------------------------------------------

TEST(RankingTexts, HeadingsKeyHelpAndColumnHeadingAreTheGamesOwn) {
  struct Case {
    void (*frame)(GameState&);
    const char* heading;
    const char* keyHelp;
  };
  const Case cases[] = {
      {Ranking10Frame, "ランキング１０問", "↓:２０問\u3000ESC:タイトルに戻る"},
      {Ranking20Frame, "ランキング２０問", "↑:１０問\u3000ESC:タイトルに戻る"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // Each case draws one frame on a fresh device and state, with no start-up, so every text
    // sought is in frame 0.
    RecordingDevice dev;
    GameState g;
    g.Dx = &dev;
    FillTables(g);
    c.frame(g);
    auto heading = dev.FindText(0, c.heading);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->size, 50);
    EXPECT_EQ(heading->fore, (Rgb{255, 255, 255}));
    auto help = dev.FindText(0, c.keyHelp);
    ASSERT_TRUE(help);
    EXPECT_EQ(help->size, 12);
    EXPECT_EQ(help->x1, 200);
    EXPECT_EQ(help->y1, 460);
    auto column = dev.FindText(0, "SPEED[TYPE/MIN.]\u3000\u3000\u3000PERCENTAGE[%]");
    ASSERT_TRUE(column);
    EXPECT_EQ(column->size, 20);
    EXPECT_EQ(column->fore, (Rgb{255, 255, 255}));
  }
}

// ---- The sparkle timer ---------------------------------------------------

TEST(SparkleTimer, SharedByBothScreensAndKeptAcrossSwitches) {
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.NewRank10Speed = 1;
  g.NewRank10Acc = kNoRow;
  g.NewRank20Speed = 1;
  g.NewRank20Acc = kNoRow;

  // Both tables mark row 1 of speed only, so each launch places five sparks.
  for (int i = 0; i < 10; ++i) Ranking10Frame(g);
  EXPECT_EQ(g.SparkleTick, 10);
  // 10 + 19 = 29 ticks, one short of a launch.
  for (int i = 0; i < 19; ++i) Ranking20Frame(g);
  EXPECT_EQ(LiveSparks(g), 0);
  Ranking20Frame(g);  // the 30th ranking frame: 30 - 10 frames after the switch
  EXPECT_EQ(g.SparkleTick, 0);
  ASSERT_EQ(LiveSparks(g), 5);
  // 159 is the red of the screen that launched, and y 230 is row 1's height.
  EXPECT_EQ(g.SparkPool[0].r, 159) << "the colour of the screen that launched them";
  EXPECT_EQ(g.SparkPool[0].y, 230);

  // Sparks from the first launch stay live through these 29 frames, so the count is still 5 until
  // the tick wraps again.
  for (int i = 0; i < 29; ++i) Ranking10Frame(g);
  EXPECT_EQ(LiveSparks(g), 5);
  Ranking10Frame(g);
  ASSERT_EQ(LiveSparks(g), 10);
  // The new launch fills slots 5 to 9, coloured yellow by the 10-question screen.
  EXPECT_EQ((Rgb{g.SparkPool[5].r, g.SparkPool[5].g, g.SparkPool[5].b}), (Rgb{255, 255, 0}));
}

TEST(SparkleTimer, EachScreenSparklesOnlyItsOwnRecords) {
  struct Case {
    const char* name;
    void (*frame)(GameState&);
    int new10Speed, new10Acc, new20Speed, new20Acc;
    std::vector<std::pair<float, float>> firstAndLastPlace;  // of the sparkles, in slot order
  };
  const Case cases[] = {
      {"Ranking10, records of 20-question games", Ranking10Frame, kNoRow, kNoRow, 0, 0, {}},
      {"Ranking20, records of 10-question games", Ranking20Frame, 3, 3, kNoRow, kNoRow, {}},
      {"Ranking10, speed row 2", Ranking10Frame, 2, kNoRow, kNoRow, kNoRow,
       {{94, 270}, {190, 270}}},
      {"Ranking20, accuracy row 4", Ranking20Frame, kNoRow, kNoRow, kNoRow, 4,
       {{390, 350}, {486, 350}}},
      {"Ranking10, both rows", Ranking10Frame, 0, 1, kNoRow, kNoRow,
       {{94, 190}, {190, 190}, {390, 230}, {486, 230}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingDevice dev;
    GameState g;
    g.Dx = &dev;
    g.NewRank10Speed = c.new10Speed;
    g.NewRank10Acc = c.new10Acc;
    g.NewRank20Speed = c.new20Speed;
    g.NewRank20Acc = c.new20Acc;
    // Thirty frames from tick 0 reach exactly one launch.
    for (int i = 0; i < 30; ++i) c.frame(g);
    // Each row has two places (first and last spark), so a case with 4 places launched 2 rows of
    // 5, that is 10.
    const int launched = static_cast<int>(c.firstAndLastPlace.size()) / 2 * 5;
    ASSERT_EQ(LiveSparks(g), launched);
    for (std::size_t k = 0; k < c.firstAndLastPlace.size(); ++k) {
      // Even k picks the row's first slot and odd k its last: k = 3 gives 1 * 5 + 4 = 9; the
      // places show y = 190 + 40 * row, and x runs from 94 to 190 for speed and from 390 to 486
      // for accuracy.
      const Spark& s = g.SparkPool[k / 2 * 5 + (k % 2) * 4];
      EXPECT_EQ(s.x, c.firstAndLastPlace[k].first);
      EXPECT_EQ(s.y, c.firstAndLastPlace[k].second);
    }
    // Placement uses no random numbers.
    EXPECT_EQ(dev.RandomsDrawn(), 0);
  }
}

}  // namespace
}  // namespace tavrin::test
