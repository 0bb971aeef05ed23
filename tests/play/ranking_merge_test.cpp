// Several copies of the game on one ranking file: each write takes in the
// rows the others wrote, enters this copy's results once, and marks them
// where they landed. A copy alone plays exactly as it always did.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/file_lock.h"
#include "datafiles/ranking.h"
#include "support/file_writes.h"
#include "support/game_harness.h"
#include "support/ranking_copy.h"

namespace tavrin {
namespace {

using test::RankingCopy;

// The rows of a table, "name value" each, empty rows left out.
std::vector<std::string> Rows(const RankTable& table) {
  std::vector<std::string> rows;
  for (const RankRow& row : table) {
    if (!row.name.empty()) rows.push_back(test::RowText(row));
  }
  return rows;
}

class RankingMerge : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string File() const { return folder.DataPath() + "rank.txt"; }
  // The tables as the next start-up reads them.
  std::unique_ptr<GameState> OnDisk() const {
    auto g = std::make_unique<GameState>();
    g->RankingFile = File();
    LoadRanking(*g);
    return g;
  }
};

TEST_F(RankingMerge, EachCopyKeepsTheOthersRowsAndMarksItsOwnWhereTheyLanded) {
  RankingCopy a(File()), b(File());  // both started on the empty ranking
  ASSERT_TRUE(b.Enter(10, "b", 250.0f, 99.5f));
  ASSERT_TRUE(a.Enter(10, "a", 120.0f, 100.0f));
  // a's table is the file's: b's row above its own, in the form b showed it.
  EXPECT_EQ(Rows(a.g().Rank10Speed), (std::vector<std::string>{"b 250.0", "a 120.0"}));
  EXPECT_EQ(Rows(a.g().Rank10Acc), (std::vector<std::string>{"a 100.00", "b 99.50"}));
  EXPECT_EQ(a.g().NewRank10Speed, 1);
  EXPECT_EQ(a.g().NewRank10Acc, 0);
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"b 250", "a 120"}));

  // b's next game takes in a's row too; a's 20-question tables stay empty.
  ASSERT_TRUE(b.Enter(10, "b2", 130.0f, 99.75f));
  EXPECT_EQ(Rows(b.g().Rank10Speed), (std::vector<std::string>{"b 250.0", "b2 130.0", "a 120.0"}));
  EXPECT_EQ(Rows(b.g().Rank10Acc), (std::vector<std::string>{"a 100.00", "b2 99.75", "b 99.50"}));
  EXPECT_EQ(b.g().NewRank10Speed, 1);
  EXPECT_EQ(b.g().NewRank10Acc, 1);
  EXPECT_TRUE(Rows(OnDisk()->Rank20Speed).empty());
}

// An equal result from another copy stays above, as an older one does; a
// result that another copy's rows push out of the table marks no row.
TEST_F(RankingMerge, TheRulesHoldAcrossCopies) {
  RankingCopy a(File()), b(File());
  for (int i = 0; i < 5; ++i) {
    std::string name = "b";  // not "b" + ...: GCC 12's false -Wrestrict at -O3
    name += std::to_string(i);
    ASSERT_TRUE(b.Enter(20, name, 300.0f - i, 99.0f - i));
  }
  ASSERT_TRUE(a.Enter(20, "a", 298.0f, 50.0f));
  EXPECT_EQ(Rows(a.g().Rank20Speed),
            (std::vector<std::string>{"b0 300.0", "b1 299.0", "b2 298.0", "a 298.0", "b3 297.0"}));
  EXPECT_EQ(a.g().NewRank20Speed, 3);
  EXPECT_EQ(a.g().NewRank20Acc, kNoRow) << "50 % beats none of b's five";
  EXPECT_EQ(Rows(a.g().Rank20Acc).size(), 5u);
  EXPECT_EQ(Rows(a.g().Rank20Acc).back(), "b4 95.00");
}

TEST_F(RankingMerge, AResultIsWrittenOnce) {
  RankingCopy a(File()), b(File());
  ASSERT_TRUE(a.Enter(10, "a", 200.0f, 90.0f));
  ASSERT_TRUE(b.Enter(10, "b", 100.0f, 80.0f));
  // a's write at shut-down, after b wrote: b's row comes in, a's is not
  // entered again.
  ASSERT_TRUE(a.ShutDown());
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"a 200", "b 100"}));
  ASSERT_TRUE(b.ShutDown());
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"a 200", "b 100"}));
}

// A write that failed leaves the result unwritten; the next write enters it
// into whatever the file holds by then, once.
TEST_F(RankingMerge, AFailedWriteIsMadeGoodByTheNextOne) {
  RankingCopy a(File()), b(File());
  {
    const test::FailingWrites failing;
    EXPECT_FALSE(b.Enter(20, "lost?", 150.0f, 70.0f));
  }
  EXPECT_EQ(b.g().NewRank20Speed, 0) << "the screen still marks the row";
  ASSERT_TRUE(a.Enter(20, "a", 200.0f, 60.0f));
  ASSERT_TRUE(b.Enter(10, "b", 100.0f, 80.0f));
  EXPECT_EQ(Rows(b.g().Rank20Speed), (std::vector<std::string>{"a 200.0", "lost? 150.0"}));
  EXPECT_EQ(Rows(b.g().Rank20Acc), (std::vector<std::string>{"lost? 70.00", "a 60.00"}));
  EXPECT_EQ(b.g().NewRank20Speed, kNoRow) << "the earlier game's rows are not marked by this one";
  EXPECT_EQ(b.g().NewRank10Speed, 0);
  ASSERT_TRUE(b.ShutDown());
  EXPECT_EQ(Rows(OnDisk()->Rank20Speed), (std::vector<std::string>{"a 200", "lost? 150"}));
}

// A copy alone keeps what it showed: its rows in the form shown until the
// next start, a name with a comma as typed, lines past the 41st until the
// first write, as the game always did.
TEST_F(RankingMerge, ACopyAloneKeepsItsTablesAsTheyStand) {
  folder.Write("rank.txt", test::EmptyRankingBytes() + "a line past the 41st\r\n");
  RankingCopy alone(File());
  ASSERT_TRUE(alone.Enter(10, "x,y", 120.0f, 98.7f));
  ASSERT_TRUE(alone.Enter(10, "z", 110.0f, 98.6f));
  EXPECT_EQ(Rows(alone.g().Rank10Speed), (std::vector<std::string>{"x,y 120.0", "z 110.0"}));
  EXPECT_EQ(Rows(alone.g().Rank10Acc), (std::vector<std::string>{"x,y 98.70", "z 98.60"}));
  EXPECT_EQ(folder.Read("rank.txt").find("a line past"), std::string::npos);
}

// Another copy hung while it holds the lock: after 2 s the write goes ahead
// without it, as a copy alone always wrote, and says so.
TEST_F(RankingMerge, AWriteGoesAheadWithoutALockItCannotHave) {
  RankingCopy a(File());
  const FileLock hung(File());
  ASSERT_TRUE(hung.Held());
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(a.Enter(10, "a", 100.0f, 80.0f));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tavrin: " + File() + ".lock: another copy has held the lock for more than 2 s; writing " + File() +
                " without it\n");
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"a 100"}));
}

// What another hand left at the file's name: a broken file is told on
// standard error and written over with this copy's tables; a removed one is
// a ranking without any result, into which this copy's unwritten results go.
TEST_F(RankingMerge, ABrokenOrRemovedFile) {
  RankingCopy a(File());
  ASSERT_TRUE(a.Enter(10, "kept", 200.0f, 90.0f));
  folder.Write("rank.txt", "B\r\nnot a ranking\r\n");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(a.Enter(10, "a", 100.0f, 80.0f));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "tavrin: " + File() + ": the file ends before its 40th comma (0 found); writing this copy's rankings over it\n");
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"kept 200", "a 100"}));

  folder.Remove("rank.txt");
  ASSERT_TRUE(a.Enter(10, "after", 50.0f, 70.0f));
  EXPECT_EQ(Rows(a.g().Rank10Speed), (std::vector<std::string>{"after 50.0"}));
  EXPECT_EQ(Rows(OnDisk()->Rank10Speed), (std::vector<std::string>{"after 50"}));
}

}  // namespace
}  // namespace tavrin
