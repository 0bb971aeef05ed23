/*
 * Turns kept game records into the figures of the weak-key page. GamesOf picks the newest games of
 * one name from an oldest-first list. AddKeys sums those games' per-key figures and substitutions,
 * WeakestKeys and SlowestKeys rank the sums, and WeakKeyFiguresOf ties these together for the game
 * just played.
 */
#include "datafiles/history_figures.h"

#include <algorithm>

namespace tavrin {

std::vector<const GameRecord*> GamesOf(std::span<const GameRecord> games, std::u32string_view name,
                                       std::size_t most, int length) {
  std::vector<const GameRecord*> found;
  // Walks from the end to give newest first, and stops once `most` are found; `most` of 0 gives
  // none.
  for (auto game = games.rbegin(); game != games.rend() && found.size() < most; ++game) {
    if (game->name == name && (length == 0 || game->length == length)) found.push_back(&*game);
  }
  return found;
}

AddedKeys AddKeys(std::span<const GameRecord* const> games) {
  AddedKeys added;
  for (const GameRecord* game : games) {
    for (const KeyFigures& k : game->keys) {
      KeyFigures& sum = FiguresOf(added.keys, k.key);
      sum.right += k.right;
      sum.missed += k.missed;
      sum.timed += k.timed;
      sum.timeMs += k.timeMs;
    }
    for (const KeyInstead& i : game->instead) AddInstead(added.instead, i.key, i.typed, i.count);
  }
  return added;
}

double MissRate(const KeyFigures& k) {
  return k.Asked() == 0 ? 0.0 : static_cast<double>(k.missed) / k.Asked();
}

std::vector<WeakKey> WeakestKeys(const AddedKeys& added, std::size_t most) {
  std::vector<WeakKey> weak;
  for (const KeyFigures& k : added.keys) {
    if (k.missed == 0) continue;
    WeakKey w{.figures = k};
    for (const KeyInstead& i : added.instead) {
      // The strict comparison keeps the first entry among equal counts, so the order of
      // added.instead settles ties.
      if (i.key == k.key && i.count > w.insteadCount) {
        w.instead = i.typed;
        w.insteadCount = i.count;
      }
    }
    weak.push_back(w);
  }
  std::stable_sort(weak.begin(), weak.end(), [](const WeakKey& a, const WeakKey& b) {
    // a.missed / a.asked > b.missed / b.asked, in whole numbers
    const std::uint64_t left = std::uint64_t{a.figures.missed} * b.figures.Asked();
    const std::uint64_t right = std::uint64_t{b.figures.missed} * a.figures.Asked();
    if (left != right) return left > right;
    return a.figures.missed > b.figures.missed;
  });
  if (weak.size() > most) weak.resize(most);
  return weak;
}

std::vector<KeyFigures> SlowestKeys(std::span<const KeyFigures> keys, std::size_t most) {
  std::vector<KeyFigures> slow;
  for (const KeyFigures& k : keys) {
    if (k.timed >= kMinTimedForSlow) slow.push_back(k);
  }
  std::stable_sort(slow.begin(), slow.end(),
                   [](const KeyFigures& a, const KeyFigures& b) { return a.MeanMs() > b.MeanMs(); });
  if (slow.size() > most) slow.resize(most);
  return slow;
}

WeakKeyFigures WeakKeyFiguresOf(const GameRecord& game, std::span<const GameRecord> before) {
  WeakKeyFigures figures;
  figures.length = game.length;
  figures.thisGame = game.keys;

  // The game just played goes in front, so up to kKeyGames games are counted with it.
  std::vector<const GameRecord*> games = GamesOf(before, game.name, kKeyGames - 1);
  games.insert(games.begin(), &game);
  figures.recentGames = static_cast<int>(games.size());
  const AddedKeys added = AddKeys(games);
  figures.recent = added.keys;
  figures.weakest = WeakestKeys(added, kListedKeys);
  figures.slowest = SlowestKeys(added.keys, kListedKeys);

  // Only games of the same length are charted. They are reversed to oldest first and the current
  // game is added last, giving up to kChartGames points.
  std::vector<const GameRecord*> charted = GamesOf(before, game.name, kChartGames - 1, game.length);
  for (auto g = charted.rbegin(); g != charted.rend(); ++g) {
    figures.chart.push_back({(*g)->speed, (*g)->accuracy});
  }
  figures.chart.push_back({game.speed, game.accuracy});
  return figures;
}

}  // namespace tavrin
