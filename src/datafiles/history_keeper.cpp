#include "datafiles/history_keeper.h"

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
    changed_.wait(lock, [this] { return tailRead_; });
    Merge(lock);
  }
  return recent_;
}

void HistoryKeeper::Merge(std::unique_lock<std::mutex>& lock) {
  std::vector<GameRecord> games = std::move(tail_);
  tail_.clear();
  lock.unlock();
  games.insert(games.end(), std::make_move_iterator(recent_.begin()), std::make_move_iterator(recent_.end()));
  recent_ = std::move(games);
  merged_ = true;
  Trim();
}

void HistoryKeeper::Keep(const GameRecord& record) {
  recent_.push_back(record);
  Trim();
  if (!merged_) {
    // Once the tail is in, the two are held as one, so no more than
    // kRecentGames games are ever held.
    std::unique_lock lock(mutex_);
    if (tailRead_) Merge(lock);
  }
  {
    std::lock_guard lock(mutex_);
    waiting_.push_back(record);
  }
  changed_.notify_all();
}

void HistoryKeeper::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return tailRead_ && waiting_.empty() && writing_ == 0; });
}

void HistoryKeeper::Trim() {
  if (recent_.size() > kRecentGames) {
    recent_.erase(recent_.begin(), recent_.end() - static_cast<std::ptrdiff_t>(kRecentGames));
  }
}

void HistoryKeeper::Work() {
  HistoryReading tail = ReadHistoryTail(file_, kRecentGames);
  for (const std::string& complaint : tail.complaints) WriteStderrLine(complaint);
  {
    std::lock_guard lock(mutex_);
    tail_ = std::move(tail.records);
    tailRead_ = true;
  }
  changed_.notify_all();

  std::unique_lock lock(mutex_);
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
