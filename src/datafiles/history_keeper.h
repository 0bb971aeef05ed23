#pragma once
// The history of one run of the game: the newest games kept, and the file
// they are kept in (history_file.h).
//
// The disk is never waited for on the game's thread. A thread of the
// keeper's own reads the file's tail, a moment after start-up (once the title
// is up, so the two never compete for the machine) or at once when the games
// are asked for, and then appends each game handed to Keep, one after another
// in the order kept, flushing each to disk.
// What goes wrong there (a damaged record, a file that cannot be written) is
// one line on standard error each, and the game goes on. The thread touches
// nothing of the game's state; it is stopped, after writing every game still
// waiting, when the keeper goes (at the end of the program).

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "state/game_history.h"
#include "state/game_record.h"

namespace tavrin {

class HistoryKeeper final : public GameHistory {
 public:
  // The newest games the game looks at: the weak-key page and the drill read
  // at most this many, the file's tail and this run's games together.
  static constexpr std::size_t kRecentGames = 200;
  // The nice value of the keeper's thread: it gives way to the game's.
  static constexpr int kNiceness = 10;
  // How long after start-up the tail is read unless asked for sooner.
  static constexpr std::chrono::milliseconds kTailDelay{1000};

  // Starts the thread, which first reads the tail of `file`.
  explicit HistoryKeeper(std::string file);
  // Writes every game still waiting, then stops the thread.
  ~HistoryKeeper();
  HistoryKeeper(const HistoryKeeper&) = delete;
  HistoryKeeper& operator=(const HistoryKeeper&) = delete;

  const std::string& File() const { return file_; }

  // The newest games, oldest first: the file's tail, then the games kept in
  // this run; at most kRecentGames. The first call waits for the tail.
  const std::vector<GameRecord>& Recent() override;

  // A finished game: added to Recent at once, and written to the file on the
  // keeper's thread.
  void Keep(const GameRecord& record) override;

  // Waits until every game kept so far is written (or its failure told).
  void Flush() override;

 private:
  void Work();
  // Waits until the tail is read, hurrying the thread to it.
  void AwaitTail(std::unique_lock<std::mutex>& lock);
  void Trim();
  // Takes the tail read into recent_; unlocks.
  void Merge(std::unique_lock<std::mutex>& lock);

  const std::string file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool tailWanted_ = false;           // guarded: read the tail now
  bool tailRead_ = false;             // guarded
  std::vector<GameRecord> tail_;      // guarded until tailRead_
  std::deque<GameRecord> waiting_;    // guarded: games to write, oldest first
  std::size_t writing_ = 0;           // guarded: games taken but not yet written
  bool stopping_ = false;             // guarded
  // The game's thread alone:
  bool merged_ = false;               // recent_ holds the tail
  std::vector<GameRecord> recent_;    // before merged_: the games kept so far in this run
  std::thread worker_;
};

}  // namespace tavrin
