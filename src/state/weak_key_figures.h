#pragma once
// What the weak-key page shows, worked out when the page opens
// (play/weak_key_page_keys.h) and drawn from here (screens/weak_key_page.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "state/game_record.h"

namespace tavrin {

// A weak key: its figures, and the key most often typed in its place.
struct WeakKey {
  KeyFigures figures;
  char32_t instead = 0;          // 0 when nothing was typed instead
  std::uint32_t insteadCount = 0;
};

// One game of the charts: speed and accuracy as the result screen showed
// them; nothing where it showed none.
struct ChartPoint {
  std::optional<double> speed, accuracy;
};

struct WeakKeyFigures {
  std::vector<KeyFigures> thisGame;  // each key this game's lines asked for
  std::vector<KeyFigures> recent;    // the same over the last games of the name
  int recentGames = 0;               // how many: this game and up to 19 before it
  std::vector<WeakKey> weakest;      // up to five, weakest first
  std::vector<KeyFigures> slowest;   // up to five, slowest first
  std::vector<ChartPoint> chart;     // up to 30 games of this length, oldest first; the last is this game
  int length = 0;                    // the game length of the charts
};

}  // namespace tavrin
