#include "play/ranking_entry.h"

#include <cmath>

#include "datafiles/ranking.h"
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

}  // namespace

void InsertRanking(GameState& g) {
  if (g.GameLength == 10) {
    Enter(g.Rank10Speed, g.NewRank10Speed, g.Speed, kSpeedDecimals, g.PlayerName, g.SpeedText);
    Enter(g.Rank10Acc, g.NewRank10Acc, g.Accuracy, kAccuracyDecimals, g.PlayerName, g.AccuracyText);
  } else if (g.GameLength == 20) {
    Enter(g.Rank20Speed, g.NewRank20Speed, g.Speed, kSpeedDecimals, g.PlayerName, g.SpeedText);
    Enter(g.Rank20Acc, g.NewRank20Acc, g.Accuracy, kAccuracyDecimals, g.PlayerName, g.AccuracyText);
  }
}

bool SaveRankReporting(GameState& g) {
  try {
    SaveRank(g);
    return true;
  } catch (const DataFileError& e) {
    g.Dx->ReportError(e.what());
    return false;
  }
}

}  // namespace tavrin
