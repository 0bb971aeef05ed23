#pragma once
// The games kept across runs, as the game sees them: the newest games to
// look at, and each finished game handed over to be kept. Where and how they
// are kept is the data files' business (datafiles/history_keeper.h); the
// game holds this contract alone, so the state knows nothing above it.

#include <vector>

#include "state/game_record.h"

namespace tavrin {

class GameHistory {
 public:
  virtual ~GameHistory() = default;

  // The newest games, oldest first: those kept before this run, then this
  // run's. May wait for the games kept before to be read.
  virtual const std::vector<GameRecord>& Recent() = 0;

  // A finished game: among Recent at once, and kept without the game waiting
  // for the disk.
  virtual void Keep(const GameRecord& record) = 0;

  // Waits until every game kept so far is written, or its failure told.
  virtual void Flush() = 0;
};

}  // namespace tavrin
