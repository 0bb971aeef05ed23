/*
 * Runs the game's ranking code on its own GameState and recording device, with no screens: it
 * loads at construction, enters a result through the Enter key on the result screen, and writes at
 * shut-down.
 */
#include "support/ranking_copy.h"

#include "datafiles/ranking.h"
#include "play/keyboard.h"
#include "play/shutdown.h"
#include "state/number_text.h"
#include "state/program_end.h"

namespace tavrin::test {

RankingCopy::RankingCopy(const std::string& file) : g_(std::make_unique<GameState>()) {
  g_->Dx = &dev;
  g_->RankingFile = file;
  LoadRanking(*g_);
  // Starts with no row marked as a new record.
  g_->NewRank10Speed = g_->NewRank10Acc = g_->NewRank20Speed = g_->NewRank20Acc = kNoRow;
}

bool RankingCopy::Enter(int gameLength, const std::string& name, float speed, float accuracy) {
  StartNameEntry(*g_);
  g_->GameLength = gameLength;
  g_->PlayerName = FromUtf8(name);
  g_->Speed = speed;
  g_->SpeedText = SpeedTextOf(speed);
  g_->Accuracy = accuracy;
  g_->AccuracyText = AccuracyTextOf(accuracy);
  g_->ScreenState = Screen::Result;
  // Whether the write worked is judged by the ReportError calls the Enter adds: the count must be
  // the same before and after.
  const std::size_t errors = dev.CallsOf(Op::ReportError).size();
  KeyDown(*g_, kKeyEnter);
  return dev.CallsOf(Op::ReportError).size() == errors;
}

bool RankingCopy::ShutDown() {
  try {
    tavrin::ShutDown(*g_);
  } catch (const ProgramEnd& end) {
    return end.status == 0;
  }
  return false;
}

std::string RowText(const RankRow& row) { return ToUtf8(row.name) + " " + ToUtf8(row.value); }

}  // namespace tavrin::test
