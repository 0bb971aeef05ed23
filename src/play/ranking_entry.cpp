#include "play/ranking_entry.h"

#include <cmath>

#include "datafiles/file_lock.h"
#include "datafiles/ranking.h"
#include "datafiles/read_whole_file.h"
#include "datafiles/replace_file.h"
#include "device/stderr_line.h"
#include "state/number_text.h"

namespace tavrin {

namespace {

// A value in units of its last shown decimal (98.44 with two decimals is
// 9844), rounded as its text is.
double InShownUnits(double value, int decimals) {
  constexpr double kScale[] = {1, 10, 100};
  return std::round(value * kScale[decimals]);
}

// Enters (number, text) into one table at the first row it beats; the row
// goes into marker, which is left alone when no row is beaten.
void Enter(RankTable& table, Byte& marker, float number, int decimals, const std::u32string& name,
           const std::u32string& text) {
  const double result = InShownUnits(number, decimals);
  for (int r = 0; r < kRankRows; ++r) {
    // Kept on purpose [equal-below]: only a strictly greater result takes
    // the row. Compared as shown, since the single-precision result and the
    // number of the stored text differ in their last bits (99.33f is above
    // the 99.33 a text holds).
    if (result > InShownUnits(ValueOf(table[r].value), decimals)) {
      marker = r;
      for (int k = kRankRows - 1; k > r; --k) table[k] = table[k - 1];
      // Kept on purpose [display-form]: the text as shown ("120.0"), until
      // the next start reads it back in its shortest form.
      table[r] = {name, text};
      return;
    }
  }
}

// Enters a result into the two tables of its length, its rows going into
// the two markers.
void EnterResult(GameState& g, const RankResult& result, Byte& speedMarker, Byte& accuracyMarker) {
  const bool ten = result.gameLength == 10;
  Enter(ten ? g.Rank10Speed : g.Rank20Speed, speedMarker, result.speed, kSpeedDecimals, result.name,
        result.speedText);
  Enter(ten ? g.Rank10Acc : g.Rank20Acc, accuracyMarker, result.accuracy, kAccuracyDecimals, result.name,
        result.accuracyText);
}

Byte& SpeedMarker(GameState& g, int gameLength) { return gameLength == 10 ? g.NewRank10Speed : g.NewRank20Speed; }
Byte& AccuracyMarker(GameState& g, int gameLength) { return gameLength == 10 ? g.NewRank10Acc : g.NewRank20Acc; }

// Brings the tables in line with the file as it is on disk now. Nothing to
// do while the file is what this copy last read or wrote: the tables hold
// it, with this run's results. Otherwise another copy wrote: its tables are
// read (a value as it was written, so a result keeps the form it was shown
// in) and this run's unwritten results entered into them again, in their
// order; the new-record rows follow the last, the game just finished. A
// missing file is a ranking without any result. A file that cannot be read
// as a ranking is told on standard error and written over with the tables
// in memory, as a copy alone always wrote them.
void TakeInOtherCopiesWrites(GameState& g) {
  std::optional<std::string> onDisk;
  try {
    onDisk = ReadWholeFileIfThere(g.RankingFile, g.RankingFile);
  } catch (const DataFileError& e) {
    WriteStderrLine(std::string(e.what()) + "; writing this copy's rankings over it");
    return;
  }
  if (onDisk == g.RankingFileSeen) return;
  try {
    LoadRankingBytes(g, onDisk ? *onDisk : RankingWithoutResults(), g.RankingFile, ValueForm::AsWritten);
  } catch (const DataFileError& e) {
    WriteStderrLine(std::string(e.what()) + "; writing this copy's rankings over it");
    return;
  }
  g.RankingFileSeen = std::move(onDisk);
  for (std::size_t i = 0; i < g.UnwrittenResults.size(); ++i) {
    const RankResult& result = g.UnwrittenResults[i];
    Byte unmarkedSpeed = kNoRow, unmarkedAccuracy = kNoRow;
    if (i + 1 < g.UnwrittenResults.size()) {
      EnterResult(g, result, unmarkedSpeed, unmarkedAccuracy);
      continue;
    }
    Byte& speed = SpeedMarker(g, result.gameLength);
    Byte& accuracy = AccuracyMarker(g, result.gameLength);
    speed = kNoRow;
    accuracy = kNoRow;
    EnterResult(g, result, speed, accuracy);
  }
}

}  // namespace

void InsertRanking(GameState& g) {
  if (g.GameLength != 10 && g.GameLength != 20) return;
  RankResult result{.gameLength = g.GameLength,
                    .speed = g.Speed,
                    .accuracy = g.Accuracy,
                    .name = g.PlayerName,
                    .speedText = g.SpeedText,
                    .accuracyText = g.AccuracyText};
  EnterResult(g, result, SpeedMarker(g, g.GameLength), AccuracyMarker(g, g.GameLength));
  g.UnwrittenResults.push_back(std::move(result));
}

bool SaveRankReporting(GameState& g) {
  std::string failure;
  {
    const FileLock lock = LockForWriting(g.RankingFile);
    if (lock.Held()) RemoveLeftoverTemporaries(g.RankingFile);
    TakeInOtherCopiesWrites(g);
    try {
      SaveRank(g);
      g.UnwrittenResults.clear();
      return true;
    } catch (const DataFileError& e) {
      failure = e.what();
    }
  }
  // The lock is let go first: other copies write on while the box is up.
  g.Dx->ReportError(failure);
  return false;
}

}  // namespace tavrin
