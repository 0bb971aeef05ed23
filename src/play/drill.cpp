/*
 * Turns the player's weakest keys into running sums of question chances, then draws a question
 * from them. PrepareDrill clears and refills g.DrillShares at the start of a game, and DrillPick
 * reads them for each question.
 */
#include "play/drill.h"

#include <algorithm>

#include "datafiles/history_figures.h"
#include "state/game_history.h"

namespace tavrin {

std::vector<double> DrillSharesOf(const GameState& g, std::span<const WeakKey> weak) {
  const int n = g.RecordCount - 1;
  if (n < 1 || weak.empty()) return {};
  std::vector<double> leaning(static_cast<std::size_t>(n), 0.0);
  double total = 0;
  for (int k = 1; k <= n; ++k) {
    double s = 0;
    for (char32_t c : g.RomajiText[k]) {
      for (const WeakKey& w : weak) {
        // Each occurrence of a weak key in the line adds that key's miss rate once.
        if (w.figures.key == c) s += MissRate(w.figures);
      }
    }
    leaning[k - 1] = s;
    total += s;
  }
  if (total <= 0) return {};
  std::vector<double> shares(leaning.size());
  double sum = 0;
  for (std::size_t k = 0; k < leaning.size(); ++k) {
    // With n = 4, leanings {2, 0, 0, 2} and total 4, the running sums are 0.4375, 0.5, 0.5625 and
    // 1.0.
    sum += kUniformShare / n + (1 - kUniformShare) * leaning[k] / total;
    shares[k] = sum;
  }
  return shares;
}

void PrepareDrill(GameState& g) {
  g.DrillShares.clear();
  if (!g.Drill || g.GameLength != 5 || !g.History) return;
  const std::vector<const GameRecord*> games = GamesOf(g.History->Recent(), g.PlayerName, kKeyGames);
  const std::vector<WeakKey> weak = WeakestKeys(AddKeys(games), kListedKeys);
  g.DrillShares = DrillSharesOf(g, weak);
}

bool DrillPick(GameState& g) {
  // A bank whose size differs from the one the shares were built for falls back to the usual pick.
  if (g.DrillShares.empty() || static_cast<int>(g.DrillShares.size()) != g.RecordCount - 1) return false;
  const double u = g.Dx->Rnd() * g.DrillShares.back();
  const auto at = std::upper_bound(g.DrillShares.begin(), g.DrillShares.end(), u);
  // When u reaches the last sum, upper_bound gives end; the clamp keeps k on the last question.
  const auto k = std::min<std::ptrdiff_t>(at - g.DrillShares.begin(), std::ssize(g.DrillShares) - 1);
  g.CurrentQuestion = static_cast<int>(k) + 1;
  return true;
}

}  // namespace tavrin
