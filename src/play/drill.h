#pragma once
// Practice aimed at the weak keys (--drill, drill=on; docs/history.md, "The
// drill"). A practice game of a player whose history shows weak keys picks
// its questions by how often their romaji lines ask for those keys:
//
//   chance of question k = kUniformShare / n + (1 - kUniformShare) * s(k) / S
//
// with n the questions of the bank, s(k) the sum over the five weakest keys
// (WeakestKeys over the player's last 20 games) of the key's miss rate times
// the times the line of question k holds it, and S the sum of s over the
// bank. The uniform share lets every line come. Without weak keys, or when
// no line holds one (S = 0), the game picks as it always did; challenge
// games always do, so that their rankings stay comparable.

#include <span>
#include <vector>

#include "state/game_state.h"
#include "state/weak_key_figures.h"

namespace tavrin {

inline constexpr double kUniformShare = 0.25;

// The running sums of the chances of questions 1 to RecordCount - 1 of the
// bank in g for these weak keys; empty when no line holds one.
std::vector<double> DrillSharesOf(const GameState& g, std::span<const WeakKey> weak);

// At the start of a game: g.DrillShares for a practice game with the drill
// on and weak keys in the history of the player's name, else empty.
void PrepareDrill(GameState& g);

// NextQuestion's pick. With drill shares, CurrentQuestion is drawn by them
// from one random number, and true is returned; otherwise false, and the
// game picks as it always does.
bool DrillPick(GameState& g);

}  // namespace tavrin
