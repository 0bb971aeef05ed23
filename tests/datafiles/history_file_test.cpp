// The history file: appended a line at a time, a torn last record left alone
// on its line, read back from its end only as far as needed, and kept by a
// thread of its own that the game never waits for.

#include "datafiles/history_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datafiles/file_lock.h"
#include "datafiles/history_keeper.h"
#include "datafiles/history_line.h"
#include "support/game_harness.h"
#include "support/history_records.h"

namespace tavrin {
namespace {

using test::Key;
using test::RecordOf;

// The n-th sample game: a name and speed of its own, so the games can be told apart.
GameRecord Game(int n) {
  return RecordOf(U"p" + std::u32string(1, static_cast<char32_t>(U'a' + n % 26)), 20, {Key(U'k', 10 + n, 1)},
                  {{U'k', U'j', 1}}, n);
}

std::vector<double> Speeds(const std::vector<GameRecord>& games) {
  std::vector<double> speeds;
  for (const GameRecord& g : games) speeds.push_back(g.speed.value_or(-1));
  return speeds;
}

std::vector<double> Range(int from, int to) {
  std::vector<double> speeds;
  for (int n = from; n < to; ++n) speeds.push_back(n);
  return speeds;
}

class HistoryFileTest : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string File() const { return folder.DataPath() + kHistoryFile; }
  std::string Bytes() const { return folder.Read(kHistoryFile); }
  void Write(const std::string& bytes) const { folder.Write(kHistoryFile, bytes); }
};

TEST_F(HistoryFileTest, ItLiesBesideTheRankings) {
  const auto held = std::make_unique<GameState>();
  GameState& g = *held;
  g.RankingPath = "/home/p/.local/share/tavrin/tavrin/";
  EXPECT_EQ(HistoryFileOf(g), "/home/p/.local/share/tavrin/tavrin/history.jsonl");
  g.RankingPath = "/srv/class/typing/";
  EXPECT_EQ(HistoryFileOf(g), "/srv/class/typing/history.jsonl");
}

TEST_F(HistoryFileTest, EachGameIsAppendedAsOneLine) {
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(1))), "");
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(2))), "");
  EXPECT_EQ(Bytes(), HistoryLineOf(Game(1)) + HistoryLineOf(Game(2)));
  struct stat info;
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0644 & ~mask);
}

// Copies on one network folder append under the rankings' kind of lock; a
// lock another copy keeps past the limit delays the game's record, never
// loses it.
TEST_F(HistoryFileTest, AnAppendTakesTheLockAndGoesAheadWithoutIt) {
  const FileLock held(File());
  ASSERT_TRUE(held.Held());
  testing::internal::CaptureStderr();
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(1))), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tavrin: " + LockFileOf(File()) + ": another copy has held the lock for more than 2 s; the game was "
            "written to " + File() + " without it\n");
  EXPECT_EQ(Bytes(), HistoryLineOf(Game(1)));
}

// A folder a class shares: the history made there is the group's to append
// to, whatever the umask of the first player.
TEST_F(HistoryFileTest, InAGroupWritableFolderTheHistoryIsTheGroups) {
  // Root may give the folder any group; an ordinary user gives it their own.
  const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
  ASSERT_EQ(::chown(folder.DataPath().c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(folder.DataPath().c_str(), 0770), 0);
  const mode_t umaskBefore = ::umask(077);
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(1))), "");
  ::umask(umaskBefore);
  struct stat info {};
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0660u);
  EXPECT_EQ(info.st_gid, group);
}

TEST_F(HistoryFileTest, ATornLastRecordStaysAloneOnItsLine) {
  const std::string first = HistoryLineOf(Game(1));
  const std::string torn = first.substr(0, first.size() / 2);
  Write(first + torn);
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(2))), "");
  EXPECT_EQ(Bytes(), first + torn + "\n" + HistoryLineOf(Game(2)));
  const HistoryReading read = ReadHistoryTail(File(), 10);
  EXPECT_EQ(Speeds(read.records), (std::vector<double>{1, 2}));
  ASSERT_EQ(read.complaints.size(), 1u);
  EXPECT_EQ(read.complaints[0], File() + ": the record at byte " + std::to_string(first.size()) +
                                    " is skipped: torn: it does not end in its check");
}

TEST_F(HistoryFileTest, AHistoryThatCannotBeWrittenSaysWhy) {
  const std::string inAFolderThatIsNot = folder.DataPath() + "gone/" + kHistoryFile;
  EXPECT_EQ(AppendHistoryLine(inAFolderThatIsNot, HistoryLineOf(Game(1))),
            inAFolderThatIsNot + ": cannot open the history: No such file or directory");
  std::filesystem::create_directory(File());
  EXPECT_EQ(AppendHistoryLine(File(), HistoryLineOf(Game(1))), File() + ": cannot open the history: Is a directory");
}

TEST_F(HistoryFileTest, TheTailHoldsTheNewestGoodRecordsOldestFirst) {
  std::string bytes;
  std::vector<std::string> lines;
  for (int n = 0; n < 300; ++n) lines.push_back(HistoryLineOf(Game(n)));
  lines[297] = "not a record\n";
  lines[250] = "\n";
  for (const std::string& line : lines) bytes += line;
  Write(bytes);
  // The lines span more than one chunk of the reading.
  ASSERT_GT(bytes.size(), 256u * 1024);

  HistoryReading five = ReadHistoryTail(File(), 5);
  EXPECT_EQ(Speeds(five.records), (std::vector<double>{294, 295, 296, 298, 299}));
  ASSERT_EQ(five.complaints.size(), 1u);
  EXPECT_NE(five.complaints[0].find("is skipped: torn"), std::string::npos) << five.complaints[0];

  std::vector<double> all = Range(0, 300);
  all.erase(all.begin() + 297);
  all.erase(all.begin() + 250);
  EXPECT_EQ(Speeds(ReadHistoryTail(File(), 1000).records), all);
  // From the file, a chunk at a time, as from its bytes at once.
  EXPECT_EQ(ReadHistoryTail(File(), 200).records, HistoryTailOf(bytes, 200, File()).records);
  EXPECT_EQ(ReadHistoryTail(File(), 200).records.size(), 200u);
}

TEST_F(HistoryFileTest, OnlyTheTailIsRead) {
  // Twelve megabytes of anything, then three games: reading three reads none
  // of what lies before them, so nothing of it is told.
  std::string bytes(12u << 20, 'x');
  bytes += '\n';
  for (int n = 0; n < 3; ++n) bytes += HistoryLineOf(Game(n));
  Write(bytes);
  const HistoryReading three = ReadHistoryTail(File(), 3);
  EXPECT_EQ(Speeds(three.records), (std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(three.complaints.empty());
  // Asked for more, it finds the one long line and tells it.
  const HistoryReading more = ReadHistoryTail(File(), 4);
  EXPECT_EQ(more.records.size(), 3u);
  EXPECT_EQ(more.complaints.size(), 1u);
}

TEST_F(HistoryFileTest, TheLastLineWithoutItsLineFeedIsReadAsItStands) {
  std::string last = HistoryLineOf(Game(7));
  last.pop_back();
  for (const std::string& bytes : {last, HistoryLineOf(Game(6)) + last}) {
    Write(bytes);
    EXPECT_EQ(ReadHistoryTail(File(), 10).records.back(), Game(7));
  }
}

TEST_F(HistoryFileTest, AMissingHistoryIsEmptyAndAFolderIsTold) {
  EXPECT_TRUE(ReadHistoryTail(File(), 10).records.empty());
  EXPECT_TRUE(ReadHistoryTail(File(), 10).complaints.empty());
  std::filesystem::create_directory(File());
  EXPECT_EQ(ReadHistoryTail(File(), 10).complaints,
            std::vector<std::string>{File() + ": the history is not a regular file"});
}

TEST_F(HistoryFileTest, ReadWholeEachSkippedLineIsToldByItsNumber) {
  Write(HistoryLineOf(Game(1)) + "\n{\"version\":2}\n" + std::string(kMaxHistoryLine + 10, 'y') + "\n" +
        HistoryLineOf(Game(2)));
  std::vector<GameRecord> games;
  std::vector<std::string> told;
  EXPECT_TRUE(ForEachHistoryRecord(File(), [&](GameRecord&& r) { games.push_back(std::move(r)); },
                                   [&](const std::string& c) { told.push_back(c); }));
  EXPECT_EQ(Speeds(games), (std::vector<double>{1, 2}));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], File() + ":3: the record is skipped: torn: it does not end in its check");
  EXPECT_EQ(told[1], File() + ":4: the line is skipped: longer than any record");
}

TEST_F(HistoryFileTest, TheKeeperWritesOnItsOwnThreadInTheOrderKept) {
  Write(HistoryLineOf(Game(1)));
  {
    HistoryKeeper keeper(File());
    keeper.Keep(Game(2));  // before the tail is asked for
    EXPECT_EQ(Speeds(keeper.Recent()), (std::vector<double>{1, 2}));
    keeper.Keep(Game(3));
    EXPECT_EQ(Speeds(keeper.Recent()), (std::vector<double>{1, 2, 3}));
    keeper.Flush();
    EXPECT_EQ(Bytes(), HistoryLineOf(Game(1)) + HistoryLineOf(Game(2)) + HistoryLineOf(Game(3)));
    keeper.Keep(Game(4));
  }
  // What was still waiting is written before the keeper goes.
  EXPECT_EQ(Speeds(ReadHistoryTail(File(), 10).records), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(HistoryFileTest, TheKeeperHoldsTheNewestGamesOnly) {
  std::string bytes;
  for (int n = 0; n < 250; ++n) bytes += HistoryLineOf(Game(n));
  Write(bytes);
  HistoryKeeper keeper(File());
  EXPECT_EQ(Speeds(keeper.Recent()), Range(50, 250));
  for (int n = 250; n < 260; ++n) keeper.Keep(Game(n));
  EXPECT_EQ(Speeds(keeper.Recent()), Range(60, 260));
}

TEST_F(HistoryFileTest, AGameTheKeeperCannotWriteIsToldOnStandardError) {
  std::filesystem::create_directory(File());
  testing::internal::CaptureStderr();
  {
    HistoryKeeper keeper(File());
    keeper.Keep(Game(1));
    keeper.Flush();
    EXPECT_EQ(Speeds(keeper.Recent()), (std::vector<double>{1})) << "the game is still counted in this run";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tavrin: " + File() + ": the history is not a regular file\n" + "tavrin: " + File() +
                ": cannot open the history: Is a directory; this game is not kept in the history\n");
}

}  // namespace
}  // namespace tavrin
