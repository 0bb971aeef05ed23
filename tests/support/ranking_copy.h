#pragma once
// A copy of the game on a ranking file, without its screens: the ranking
// read at start-up, results entered by the Enter on a result, and written as
// the game writes them. Several of these, in one process or in several, are
// the copies that share one ranking file.

#include <memory>
#include <string>

#include "device/recording/recording_device.h"
#include "state/game_state.h"

namespace tavrin::test {

class RankingCopy {
 public:
  // Starts on the ranking file `file`, reading it as start-up does.
  explicit RankingCopy(const std::string& file);

  // A challenge game of gameLength questions (10 or 20) under the name, its
  // speed and accuracy shown as the game shows them, from the choice of the
  // game (the new-record rows cleared) to the Enter on its result. Whether
  // the ranking file was written.
  bool Enter(int gameLength, const std::string& name, float speed, float accuracy);

  // The Escape on the title: the write at shut-down. Whether it was written.
  bool ShutDown();

  GameState& g() { return *g_; }
  RecordingDevice dev;

 private:
  std::unique_ptr<GameState> g_;
};

// The row of a table as "name value", for comparisons.
std::string RowText(const RankRow& row);

}  // namespace tavrin::test
