#include "play/ranking_entry.h"

#include "datafiles/ranking.h"

namespace tavrin {

namespace {

// Enters (number, text) into one table at the first row it beats; the row
// goes into marker, which is left alone when no row is beaten.
void Enter(RankTable& table, Byte& marker, float number, const std::u32string& name,
           const std::u32string& text) {
  for (int r = 0; r < kRankRows; ++r) {
    if (static_cast<double>(number) > ValueOf(table[r].value)) {
      marker = r;
      for (int k = kRankRows - 1; k > r; --k) table[k] = table[k - 1];
      table[r] = {name, text};
      return;
    }
  }
}

}  // namespace

void InsertRanking(GameState& g) {
  if (g.GameLength == 10) {
    Enter(g.Rank10Speed, g.NewRank10Speed, g.Speed, g.PlayerName, g.SpeedText);
    Enter(g.Rank10Acc, g.NewRank10Acc, g.Accuracy, g.PlayerName, g.AccuracyText);
  } else if (g.GameLength == 20) {
    Enter(g.Rank20Speed, g.NewRank20Speed, g.Speed, g.PlayerName, g.SpeedText);
    Enter(g.Rank20Acc, g.NewRank20Acc, g.Accuracy, g.PlayerName, g.AccuracyText);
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
