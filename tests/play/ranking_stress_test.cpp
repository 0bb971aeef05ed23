// Eight copies of the game entering results into one ranking file at the
// same moment, round after round, as processes of their own, through the
// code the game runs on the Enter on a result. After every round the file
// reads as a ranking and holds exactly the five best results of all entered
// so far, in each of its four tables. Then the same with copies killed
// (SIGKILL) at random points of their writes: the file always reads, and
// every write that a copy reported done is in it, unless five better
// results have pushed it out.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "datafiles/ranking.h"
#include "datafiles/read_whole_file.h"
#include "play/ranking_entry.h"
#include "support/file_writes.h"
#include "support/game_harness.h"
#include "support/ranking_copy.h"

namespace tavrin {
namespace {

constexpr int kCopies = 8;
constexpr int kRounds = 200;

// The result of one copy in one round: a game of 10 questions in even
// rounds and 20 in odd ones, its speed and accuracy distinct from every
// other result's, in an order of their own.
struct Result {
  int gameLength;
  std::string name;
  int tenths;      // speed in tenths of a key a minute
  int hundredths;  // accuracy in hundredths of a percent
};

Result ResultOf(int round, int copy) {
  const int n = round * kCopies + copy;
  constexpr int kAll = kRounds * kCopies;  // 1600; 997 and 1213 are prime to it
  return {round % 2 == 0 ? 10 : 20, "c" + std::to_string(copy) + "r" + std::to_string(round),
          1000 + n * 997 % kAll, 1000 + n * 1213 % kAll};
}

bool EnterResult(test::RankingCopy& copy, const Result& r) {
  return copy.Enter(r.gameLength, r.name, static_cast<float>(r.tenths / 10.0),
                    static_cast<float>(r.hundredths / 100.0));
}

// One table's rows: name and value in units of its last decimal.
using Rows = std::vector<std::pair<std::string, int>>;

Rows RowsOf(const RankTable& table, int scale) {
  Rows rows;
  for (const RankRow& row : table) {
    rows.push_back({ToUtf8(row.name), static_cast<int>(std::lround(ValueOf(row.value) * scale))});
  }
  return rows;
}

// The four tables of the file as the next start-up reads them, in the order
// 10 speed, 10 accuracy, 20 speed, 20 accuracy; a failure when it does not read.
std::vector<Rows> FileTables(const std::string& file) {
  GameState g;
  g.RankingFile = file;
  LoadRanking(g);
  return {RowsOf(g.Rank10Speed, 10), RowsOf(g.Rank10Acc, 100), RowsOf(g.Rank20Speed, 10),
          RowsOf(g.Rank20Acc, 100)};
}

int TableOf(const Result& r, bool accuracy) { return (r.gameLength == 10 ? 0 : 2) + (accuracy ? 1 : 0); }
int ValueIn(const Result& r, bool accuracy) { return accuracy ? r.hundredths : r.tenths; }

// The five best of the results in each table, best first, empty rows after.
std::vector<Rows> FiveBest(const std::vector<Result>& results) {
  std::vector<Rows> tables(4);
  for (const Result& r : results) {
    for (bool accuracy : {false, true}) tables[TableOf(r, accuracy)].push_back({r.name, ValueIn(r, accuracy)});
  }
  for (Rows& rows : tables) {
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    rows.resize(kRankRows, {"", 0});
  }
  return tables;
}

std::string Describe(const Rows& rows) {
  std::string text;
  for (const auto& [name, value] : rows) text += (name.empty() ? "-" : name) + "=" + std::to_string(value) + " ";
  return text;
}

// The copies of one round or one test, ended (killed) and reaped whatever
// way the test leaves, so a failed check never leaves a copy behind.
class Reaper {
 public:
  ~Reaper() {
    for (pid_t pid : pids_) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }
  void Add(pid_t pid) { pids_.push_back(pid); }
  // Reaps one that has ended (or was told to); its status.
  int Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pids_.erase(std::find(pids_.begin(), pids_.end(), pid));
    return status;
  }

 private:
  std::vector<pid_t> pids_;
};

class RankingStress : public ::testing::Test {
 protected:
  // On the disk, as a player's: each write flushes the file and its folder,
  // so the eight copies' writes overlap and the lock has work to do.
  test::TempProgramFolder folder;
  std::string File() const { return folder.DataPath() + "rank.txt"; }
  // What the copies wrote on standard error: a lock not had, a file written over.
  std::string StderrFile() const { return folder.Path() + "/copies.err"; }

  // Runs in a forked copy: its standard error to the shared file.
  void SendStderrToFile() const {
    const int err = ::open(StderrFile().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (err >= 0) ::dup2(err, 2);
  }

  std::string CopiesStderr() const {
    return ReadWholeFileIfThere(StderrFile(), StderrFile()).value_or("");
  }
};

// Long-lived copies, each a process started on the ranking as the game
// starts, told to enter their round's result all at once.
TEST_F(RankingStress, EightCopiesEnterResultsAtTheSameMoment) {
  struct Copy {
    pid_t pid;
    int go, done;  // the pipe it is told on, the pipe it answers on
  };
  std::vector<Copy> copies;
  Reaper reaper;
  for (int c = 0; c < kCopies; ++c) {
    int go[2], done[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      SendStderrToFile();
      test::RankingCopy copy(File());
      // A round number, or -1 to end.
      int round;
      while (::read(go[0], &round, sizeof round) == sizeof round && round >= 0) {
        const char answer = EnterResult(copy, ResultOf(round, c)) ? 'd' : 'f';
        if (::write(done[1], &answer, 1) != 1) break;
      }
      ::_exit(0);
    }
    reaper.Add(pid);
    ::close(go[0]);
    ::close(done[1]);
    copies.push_back({pid, go[1], done[0]});
  }

  std::vector<Result> entered;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    for (const Copy& copy : copies) ASSERT_EQ(::write(copy.go, &round, sizeof round), static_cast<ssize_t>(sizeof round));
    for (int c = 0; c < kCopies; ++c) {
      char answer = 0;
      ASSERT_EQ(::read(copies[c].done, &answer, 1), 1) << "copy " << c << " ended in round " << round;
      EXPECT_EQ(answer, 'd') << "copy " << c << " could not write in round " << round;
      entered.push_back(ResultOf(round, c));
    }
    std::vector<Rows> tables;
    ASSERT_NO_THROW(tables = FileTables(File())) << "round " << round;
    const std::vector<Rows> best = FiveBest(entered);
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(tables[t], best[t]) << "round " << round << ", table " << t << ": the file holds "
                                    << Describe(tables[t]) << "\nthe five best are " << Describe(best[t]);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (const Copy& copy : copies) {
    const int end = -1;
    EXPECT_EQ(::write(copy.go, &end, sizeof end), static_cast<ssize_t>(sizeof end));
    EXPECT_EQ(reaper.Wait(copy.pid), 0);
    ::close(copy.go);
    ::close(copy.done);
  }
  EXPECT_EQ(CopiesStderr(), "") << "every write had the lock and read a ranking";
  std::printf("%d rounds of %d copies entering at once: %zu results in %.1f s\n", kRounds, kCopies,
              entered.size(), seconds);
}

// Copies started afresh each round; some killed at a random moment of the
// round, mostly while they wait for the lock or write.
TEST_F(RankingStress, CopiesKilledMidWriteLoseNoCompletedWrite) {
  std::mt19937 random(20);
  std::vector<Result> completed;           // reported done
  std::set<std::string> mayHaveLanded;     // killed without a report
  int killed = 0, killedInFlight = 0;
  int allWritesUs = 0;
  int roundsWithLeftovers = 0;  // a temporary of a writer killed mid-write seen after the round
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < kRounds && !HasFailure(); ++round) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    struct Copy {
      pid_t pid;
      int done;
    };
    std::vector<Copy> copies;
    Reaper reaper;
    for (int c = 0; c < kCopies; ++c) {
      int done[2];
      ASSERT_EQ(::pipe(done), 0);
      const pid_t pid = ::fork();
      if (pid == 0) {
        SendStderrToFile();
        ::close(go[1]);
        for (const Copy& earlier : copies) ::close(earlier.done);
        test::RankingCopy copy(File());
        char ready;
        (void)::read(go[0], &ready, 1);  // all at once: the pipe is closed
        const char answer = EnterResult(copy, ResultOf(round, c)) ? 'd' : 'f';
        (void)::write(done[1], &answer, 1);
        ::_exit(0);
      }
      reaper.Add(pid);
      ::close(done[1]);
      copies.push_back({pid, done[0]});
    }
    ::close(go[0]);
    // Started, each on the ranking as it stood; then all at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(go[1]);
    // From the second round on, half of the copies, on average, die at a
    // moment of the round: any moment from the start to a little past the
    // time the first round (where none died) took for all eight writes, so
    // some die waiting for the lock, some holding it mid-write, some after
    // their write was done.
    std::vector<std::pair<int, int>> deaths;  // microseconds after the start, copy
    for (int c = 0; c < kCopies && round > 0; ++c) {
      if (random() % 2 == 0) deaths.push_back({static_cast<int>(random() % (allWritesUs * 5 / 4 + 1)), c});
    }
    std::sort(deaths.begin(), deaths.end());
    const auto go_time = std::chrono::steady_clock::now();
    for (const auto& [at, c] : deaths) {
      std::this_thread::sleep_until(go_time + std::chrono::microseconds(at));
      ::kill(copies[c].pid, SIGKILL);
    }
    for (int c = 0; c < kCopies; ++c) {
      const int status = reaper.Wait(copies[c].pid);
      if (round == 0 && c == kCopies - 1) {
        allWritesUs = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                           std::chrono::steady_clock::now() - go_time)
                                           .count());
      }
      char answer = 0;
      const bool answered = ::read(copies[c].done, &answer, 1) == 1;
      ::close(copies[c].done);
      const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
      killed += wasKilled;
      if (answered) {
        EXPECT_EQ(answer, 'd') << "copy " << c << " could not write in round " << round;
        completed.push_back(ResultOf(round, c));
      } else {
        ASSERT_TRUE(wasKilled) << "copy " << c << " ended without a word in round " << round;
        ++killedInFlight;
        mayHaveLanded.insert(ResultOf(round, c).name);
      }
    }

    roundsWithLeftovers += !test::TemporariesOf(File()).empty();
    std::vector<Rows> tables;
    ASSERT_NO_THROW(tables = FileTables(File())) << "round " << round;
    const std::vector<Rows> best = FiveBest(completed);
    std::set<std::string> names;
    for (const Result& r : completed) names.insert(r.name);
    for (int t = 0; t < 4; ++t) {
      const Rows& rows = tables[t];
      const std::string at = "round " + std::to_string(round) + ", table " + std::to_string(t) + ": " +
                             Describe(rows) + "\nthe five best reported done: " + Describe(best[t]);
      std::set<std::string> seen;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& [name, value] = rows[i];
        EXPECT_TRUE(name.empty() || names.count(name) || mayHaveLanded.count(name)) << at;
        EXPECT_TRUE(name.empty() || seen.insert(name).second) << name << " entered twice; " << at;
        if (i > 0) {
          EXPECT_GE(rows[i - 1].second, value) << at;
        }
      }
      // A result reported done is there, unless five better ones are.
      for (const auto& [name, value] : best[t]) {
        if (name.empty()) continue;
        const bool there = std::find(rows.begin(), rows.end(), std::make_pair(name, value)) != rows.end();
        EXPECT_TRUE(there || rows.back().second > value) << name << " is gone; " << at;
      }
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // No copy waited out the lock: a killed holder frees it at once.
  EXPECT_EQ(CopiesStderr(), "");
  // One more write with the lock clears what killed writers left behind.
  test::RankingCopy last(File());
  ASSERT_TRUE(last.ShutDown());
  EXPECT_TRUE(test::TemporariesOf(File()).empty());
  EXPECT_GT(killedInFlight, 0) << "no copy was ever killed before it was done";
  std::printf("%d rounds of %d fresh copies: %zu writes done, %d copies killed, %d of them before they were done; "
              "a killed writer's temporary left after %d rounds; eight writes took %.1f ms; in %.1f s\n",
              kRounds, kCopies, completed.size(), killed, killedInFlight, roundsWithLeftovers, allWritesUs / 1000.0,
              seconds);
}

}  // namespace
}  // namespace tavrin
