// Entering a finished challenge game into the rankings: the row it takes, the
// rows it pushes down, equal results placed below, and a failed write shown
// to the player.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "datafiles/ranking.h"
#include "device/recording/recording_device.h"
#include "play/ranking_entry.h"
#include "state/number_text.h"
#include "state/rounding.h"
#include "support/file_writes.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

using test::EmptyRankingBytes;

// A state with empty tables, every new-record row at 255, a 10-question game
// just finished by "new".
std::unique_ptr<GameState> Finished(int gameLength) {
  auto g = std::make_unique<GameState>();
  LoadRankingBytes(*g, EmptyRankingBytes(), "rank.txt");
  g->NewRank10Speed = g->NewRank10Acc = g->NewRank20Speed = g->NewRank20Acc = kNoRow;
  g->GameLength = gameLength;
  g->PlayerName = U"new";
  return g;
}

struct Insertion {
  std::vector<std::string> stored;  // five values, row 0 first
  float speed;
  int expectedRow;  // 255: none
  std::vector<std::string> after;
};

void PrintTo(const Insertion& c, std::ostream* out) {
  *out << "speed " << c.speed << " into";
  for (const std::string& value : c.stored) *out << ' ' << value;
}

class InsertSpeed : public ::testing::TestWithParam<Insertion> {};

TEST_P(InsertSpeed, EntersAtTheFirstRowItBeats) {
  const Insertion& c = GetParam();
  auto g = Finished(10);
  for (int r = 0; r < 5; ++r) g->Rank10Speed[r] = {U"p" + std::u32string(1, U'0' + r), FromUtf8(c.stored[r])};
  g->Speed = c.speed;
  g->SpeedText = U"250.0";
  g->Accuracy = 0;
  g->AccuracyText = U".00";
  const RankTable otherLength = g->Rank20Speed;
  InsertRanking(*g);
  EXPECT_EQ(g->NewRank10Speed, c.expectedRow);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(ToUtf8(g->Rank10Speed[r].value), c.after[r]) << "row " << r;
  EXPECT_EQ(g->NewRank10Acc, kNoRow) << "an accuracy of 0 beats no stored 0";
  EXPECT_EQ(g->NewRank20Speed, kNoRow) << "the other length's markers are untouched";
  EXPECT_EQ(g->NewRank20Acc, kNoRow);
  for (int r = 0; r < 5; ++r) EXPECT_EQ(g->Rank20Speed[r].value, otherLength[r].value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertSpeed,
    ::testing::Values(
        Insertion{{"300", "250", "250", "200", "150"}, 250, 3,
                  {"300", "250", "250", "250.0", "200"}},
        Insertion{{"300", "250", "250", "200", "150"}, 150, 255,
                  {"300", "250", "250", "200", "150"}},
        Insertion{{"300", "250", "250", "200", "150"}, 151, 4,
                  {"300", "250", "250", "200", "250.0"}},
        Insertion{{"0", "0", "0", "0", "0"}, 0.1f, 0, {"250.0", "0", "0", "0", "0"}}));

TEST(InsertRanking, TwentyQuestionGameEntersItsOwnTables) {
  auto g = Finished(20);
  g->PlayerName = U"ゆき";
  g->Speed = 180.5f;
  g->SpeedText = U"180.5";
  g->Accuracy = 97.25f;
  g->AccuracyText = U"97.25";
  InsertRanking(*g);
  EXPECT_EQ(g->NewRank20Speed, 0);
  EXPECT_EQ(g->NewRank20Acc, 0);
  EXPECT_EQ(g->Rank20Speed[0].name, U"ゆき");
  EXPECT_EQ(g->Rank20Acc[0].value, U"97.25");
  EXPECT_EQ(g->NewRank10Speed, kNoRow);
  EXPECT_EQ(g->Rank10Speed[0].name, U"");
}

// Every value the game can show, stored as its text (as entered in this run,
// and as read back at the next start) against the same result as the game
// computes it: an equal result lands below, one a last decimal more above.
// Most of these values are not exact in binary (98.44, 99.33), and their
// single-precision results lie on either side of the stored text's number.
TEST(InsertRanking, EqualResultsLandBelowAtEveryShownValue) {
  struct Kind {
    const char* name;
    int decimals, last;  // values 0 .. last in units of the last decimal
    RankTable GameState::*table;
    Byte GameState::*marker;
  };
  for (const Kind& kind : {Kind{"speed", 1, 9999, &GameState::Rank10Speed, &GameState::NewRank10Speed},
                           Kind{"accuracy", 2, 10000, &GameState::Rank10Acc, &GameState::NewRank10Acc}}) {
    const double unit = kind.decimals == 1 ? 10.0 : 100.0;
    const int place = kind.decimals == 1 ? -2 : -3;
    int wrong = 0;
    for (int n = 1; n < kind.last && wrong < 5; ++n) {
      const float shown = Rud(static_cast<float>(n / unit), place);
      const std::u32string text = kind.decimals == 1 ? SpeedTextOf(shown) : AccuracyTextOf(shown);
      for (const std::u32string& stored : {text, ShortestText(ValueOf(text))}) {
        for (int more : {0, 1}) {
          auto g = Finished(10);
          (g.get()->*kind.table)[0] = {U"old", stored};
          const float result = Rud(static_cast<float>((n + more) / unit), place);
          g->Speed = g->Accuracy = result;
          g->SpeedText = SpeedTextOf(result);
          g->AccuracyText = AccuracyTextOf(result);
          InsertRanking(*g);
          const int expected = more ? 0 : 1;
          if (g.get()->*kind.marker != expected) {
            ADD_FAILURE() << kind.name << " " << ToUtf8(kind.decimals == 1 ? g->SpeedText : g->AccuracyText)
                          << " against a stored " << ToUtf8(stored) << " took row "
                          << int(g.get()->*kind.marker) << ", expected " << expected;
            ++wrong;
          }
        }
      }
    }
  }
}

TEST(InsertRanking, TheSpeedOf110KeysIn38653MsTiesWithAStored170_8) {
  // 170.749999... a minute in binary, shown as 170.8 (see Rud).
  auto g = Finished(10);
  g->Rank10Speed[0] = {U"old", U"170.8"};
  g->Speed = Rud(static_cast<float>(110 / (38653 / 1000.0) * 60), -2);
  g->SpeedText = SpeedTextOf(g->Speed);
  ASSERT_EQ(g->SpeedText, U"170.8");
  InsertRanking(*g);
  EXPECT_EQ(g->NewRank10Speed, 1);
  EXPECT_EQ(g->Rank10Speed[0].name, U"old");
}

TEST(SaveRankReporting, AFailedWriteIsReportedAndKeepsTheOldFile) {
  test::TempProgramFolder folder;
  RecordingDevice dev;
  GameState g;
  g.Dx = &dev;
  g.RankingFile = folder.DataPath() + "rank.txt";
  LoadRanking(g);
  g.Rank10Speed[0] = {U"saved", U"1.5"};
  const std::string before = folder.Read("rank.txt");
  {
    const test::FailingWrites failing;
    EXPECT_FALSE(SaveRankReporting(g));
  }
  auto errors = dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].detail.rfind(folder.DataPath() + "rank.txt: ", 0), 0u)
      << "named by its full path: " << errors[0].detail;
  EXPECT_EQ(folder.Read("rank.txt"), before);
  EXPECT_TRUE(test::TemporariesOf(g.RankingFile).empty());
  EXPECT_EQ(g.Rank10Speed[0].name, U"saved") << "the rows stay in memory";
}

}  // namespace
}  // namespace tavrin
