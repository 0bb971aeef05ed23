// --stats: the history the game keeps, as plain text per name, read from the
// folder the game would keep it in, without a display or a sound device.

#include "shell/stats_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datafiles/history_file.h"
#include "datafiles/history_line.h"
#include "support/game_harness.h"
#include "support/history_records.h"
#include "support/program_run.h"

namespace tavrin {
namespace {

using test::Key;
using test::RecordOf;

// Three games of taro, the last two with the h missed (q typed instead
// twice, r once), one of hanako, and a torn line between them.
std::string HistoryBytes() {
  // Key(c, right, missed) counts each key as asked right plus missed times. h is asked 10 + (18+2)
  // + (19+1) = 50 times and missed 3 times, which is 6.0%. a is asked 20 + 40 + (40+1) = 101 times
  // and missed once.
  GameRecord practice = RecordOf(U"taro", 5, {Key(U'h', 10), Key(U'a', 20)}, {}, 95.5, 100.0);
  practice.time = "2025-02-27T20:10:00+09:00";
  // Each miss entry is the key asked, the key typed instead and a count, so h was typed as q
  // twice.
  GameRecord ten = RecordOf(U"taro", 10, {Key(U'h', 18, 2), Key(U'a', 40)}, {{U'h', U'q', 2}}, 180.2, 96.67);
  ten.time = "2025-03-01T21:04:05+09:00";
  GameRecord free = RecordOf(U"taro", 10, {Key(U'h', 19, 1), Key(U'a', 40, 1)}, {{U'h', U'r', 1}, {U'a', U' ', 1}},
                             201.0, 98.31, RomajiMode::Free);
  free.time = "2025-03-02T09:30:59+09:00";
  GameRecord hanako = RecordOf(U"はなこ", 20, {Key(U'k', 80)}, {}, 0.5, std::nullopt);
  hanako.time = "2025-03-01T22:00:00+09:00";
  // The first 40 bytes of hanako's line make the third line of the file. It is reported as torn
  // and skipped, which leaves 4 games counted.
  const std::string torn = HistoryLineOf(hanako).substr(0, 40) + "\n";
  return HistoryLineOf(practice) + HistoryLineOf(ten) + torn + HistoryLineOf(hanako) + HistoryLineOf(free);
}

// Text runs StatsText on the fixture's history file and collects each complaint into told. It
// returns nullopt when no text can be made.
class Stats : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string File() const { return folder.DataPath() + kHistoryFile; }
  std::vector<std::string> told;
  std::optional<std::string> Text() {
    return StatsText(File(), [this](const std::string& complaint) { told.push_back(complaint); });
  }
};

TEST_F(Stats, EachNameWithItsGamesBestLastAndWeakestKeys) {
  folder.Write(kHistoryFile, HistoryBytes());
  // A missing accuracy is shown as "-", and a speed below 1 loses its leading zero, so 0.5 becomes
  // ".5".
  EXPECT_EQ(Text(), "History: " + File() + ", 4 games\n"
                    "\n"
                    "taro: 3 games\n"
                    "  Games played:\n"
                    "    practice      standard 1, free 0\n"
                    "    10 questions  standard 1, free 1\n"
                    "    20 questions  standard 0, free 0\n"
                    "  Best speed: 201.0 (10 questions, free, 2025-03-02 09:30)\n"
                    "  Best accuracy: 100.00 (practice, standard, 2025-02-27 20:10)\n"
                    "  Last 3 games, the newest last:\n"
                    "    2025-02-27 20:10  practice      standard  speed 95.5    accuracy 100.00\n"
                    "    2025-03-01 21:04  10 questions  standard  speed 180.2   accuracy 96.67\n"
                    "    2025-03-02 09:30  10 questions  free      speed 201.0   accuracy 98.31\n"
                    "  Weakest keys over the last 3 games:\n"
                    "    h     3 missed of 50 asked (6.0%), most often typed instead: q (2 times)\n"
                    "    a     1 missed of 101 asked (1.0%), most often typed instead: SPACE (1 time)\n"
                    "\n"
                    "はなこ: 1 game\n"
                    "  Games played:\n"
                    "    practice      standard 0, free 0\n"
                    "    10 questions  standard 0, free 0\n"
                    "    20 questions  standard 1, free 0\n"
                    "  Best speed: .5 (20 questions, standard, 2025-03-01 22:00)\n"
                    "  Best accuracy: -\n"
                    "  Last 1 game, the newest last:\n"
                    "    2025-03-01 22:00  20 questions  standard  speed .5      accuracy -\n"
                    "  Weakest keys over the last 1 game: none missed\n");
  EXPECT_EQ(told, std::vector<std::string>{File() + ":3: the record is skipped: torn: it does not end in its check"});
}

TEST_F(Stats, WithoutAHistoryThereIsNothingToShow) {
  // A missing history gives text and no complaint. A folder in the history's place gives nullopt
  // and one complaint.
  EXPECT_EQ(Text(), "No games kept yet in " + File() + "\n");
  std::filesystem::create_directory(File());
  EXPECT_EQ(Text(), std::nullopt);
  EXPECT_EQ(told, std::vector<std::string>{File() + ": the history is not a regular file"});
}

TEST_F(Stats, TheHistoryIsWhereTheGameKeepsIt) {
  const std::string player = folder.Path() + "/player/";
  const std::string shared = folder.Path() + "/class/";
  // Builds the places with a fixed answer to whether files can be created, and an optional
  // rankings folder.
  auto placed = [&](bool writable, const std::string& rankingsFolder = "") {
    return HistoryFileFor(Places{.programFolder = folder.Path(),
                                 .playerFolder = player,
                                 .canCreateFilesIn = [writable](const std::string&) { return writable; },
                                 .rankingsFolder = rankingsFolder});
  };
  // A writable program folder keeps the history in its data folder; otherwise it goes to the
  // player's folder.
  EXPECT_EQ(placed(true), folder.DataPath() + kHistoryFile);
  EXPECT_EQ(placed(false), player + kHistoryFile);
  // A folder a class shares keeps the rankings, and the history beside them.
  EXPECT_EQ(placed(true, shared), shared + kHistoryFile);
  // A rankings folder, when given, holds the history whether or not the program folder is
  // writable.
  EXPECT_EQ(placed(false, shared), shared + kHistoryFile);
}

TEST_F(Stats, TheProgramsAnswerWithoutADisplay) {
  namespace fs = std::filesystem;
  folder.Write(kHistoryFile, HistoryBytes());
  fs::copy_file(TAVRIN_PROGRAM, folder.Path() + "/tavrin");
  // The built program runs from the temp folder with --stats and no display.
  const test::ProgramRun run = test::RunWithoutDisplay(folder.Path() + "/tavrin", "--stats");
  // Status 0 even though a record is skipped. Stdout must match the in-process text, and the
  // complaint goes to stderr with the "tavrin: " prefix.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Text());
  EXPECT_EQ(run.err, "tavrin: " + File() + ":3: the record is skipped: torn: it does not end in its check\n");

  folder.Remove(kHistoryFile);
  fs::copy_file(OSKEL_PROGRAM, folder.Path() + "/oskel");
  // The second program reads the same folder, now with no history in it, and answers with no
  // complaint.
  const test::ProgramRun oskel = test::RunWithoutDisplay(folder.Path() + "/oskel", "--stats");
  EXPECT_EQ(oskel.status, 0);
  EXPECT_EQ(oskel.out, "No games kept yet in " + File() + "\n");
  EXPECT_EQ(oskel.err, "");
}

}  // namespace
}  // namespace tavrin
