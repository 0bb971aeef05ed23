#include "datafiles/history_keeper.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "datafiles/history_file.h"
#include "datafiles/history_line.h"
#include "device/stderr_line.h"

namespace tavrin {

HistoryKeeper::HistoryKeeper(std::string file) : file_(std::move(file)) {
  worker_ = std::thread([this] { Work(); });
}

HistoryKeeper::~HistoryKeeper() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

const std::vector<GameRecord>& HistoryKeeper::Recent() {
  if (!merged_) {
    std::unique_lock lock(mutex_);
    AwaitTail(lock);
    Merge(lock);
  }
  return recent_;
}

void HistoryKeeper::AwaitTail(std::unique_lock<std::mutex>& lock) {
  tailWanted_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return tailRead_; });
}

void HistoryKeeper::Merge(std::unique_lock<std::mutex>& lock) {
  std::vector<GameRecord> read = std::move(tail_);
  tail_.clear();
  lock.unlock();
  // Copied, not moved: what the game's thread holds is then its own memory,
  // and the games it keeps later take the place of these there, instead of
  // the reading thread's memory lying idle beside them.
  std::vector<GameRecord> games(read.begin(), read.end());
  read = {};
  games.insert(games.end(), std::make_move_iterator(recent_.begin()), std::make_move_iterator(recent_.end()));
  recent_ = std::move(games);
  merged_ = true;
  Trim();
}

void HistoryKeeper::Keep(const GameRecord& record) {
  // Before the tail is asked for, this run's games and the tail are held
  // apart, each no more than kRecentGames; the frame that ends a game never
  // waits for them to be put together.
  recent_.push_back(record);
  Trim();
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(record);
  }
  changed_.notify_all();
}

void HistoryKeeper::Flush() {
  std::unique_lock lock(mutex_);
  AwaitTail(lock);
  changed_.wait(lock, [this] { return waiting_.empty() && writing_ == 0; });
}

void HistoryKeeper::Trim() {
  if (recent_.size() > kRecentGames) {
    recent_.erase(recent_.begin(), recent_.end() - static_cast<std::ptrdiff_t>(kRecentGames));
  }
}

void HistoryKeeper::Work() {
  // Reading the tail must not slow the start-up it runs beside, even on a
  // busy machine: it waits until the title is up unless the games are asked
  // for sooner, and the thread gives way to the game's (Linux sets the nice
  // value of the one thread named; where it cannot, the thread runs as it is).
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kNiceness);
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, kTailDelay, [this] { return tailWanted_ || stopping_ || !waiting_.empty(); });
  // A program ending before anyone asked needs no tail.
  const bool needed = tailWanted_ || !stopping_;
  lock.unlock();
  HistoryReading tail;
  if (needed) tail = ReadHistoryTail(file_, kRecentGames);
  for (const std::string& complaint : tail.complaints) WriteStderrLine(complaint);
  lock.lock();
  tail_ = std::move(tail.records);
  tailRead_ = true;
  changed_.notify_all();

  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
    if (waiting_.empty()) return;  // stopping, and nothing left to write
    GameRecord record = std::move(waiting_.front());
    waiting_.pop_front();
    ++writing_;
    lock.unlock();
    const std::string failure = AppendHistoryLine(file_, HistoryLineOf(record));
    if (!failure.empty()) WriteStderrLine(failure + "; this game is not kept in the history");
    lock.lock();
    --writing_;
    changed_.notify_all();
  }
}

}  // namespace tavrin
