#pragma once
// Figures over games of the history (docs/history.md): the games of one
// name, each key's figures added up over them, the weakest and the slowest
// keys, and what the weak-key page shows.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "state/game_record.h"
#include "state/weak_key_figures.h"

namespace tavrin {

// How many games of a name the keys are counted over, the game just played
// included; how many games the charts show; how many keys each list names.
inline constexpr std::size_t kKeyGames = 20;
inline constexpr std::size_t kChartGames = 30;
inline constexpr std::size_t kListedKeys = 5;
// A key is timed often enough to be called slow from this many times on.
inline constexpr std::uint32_t kMinTimedForSlow = 3;

// The games of `name` among `games` (oldest first), newest first, at most
// `most`; with a length other than 0, only the games of that length.
std::vector<const GameRecord*> GamesOf(std::span<const GameRecord> games, std::u32string_view name,
                                       std::size_t most, int length = 0);

struct AddedKeys {
  std::vector<KeyFigures> keys;     // by key
  std::vector<KeyInstead> instead;  // by key, then by the key typed
};
AddedKeys AddKeys(std::span<const GameRecord* const> games);

// Misses against the times the key was asked for; 0 for a key never asked.
double MissRate(const KeyFigures& k);

// The keys missed at least once, the highest miss rate first (then the most
// misses, then by key), each with the key most often typed in its place
// (the first by key among equals); at most `most`.
std::vector<WeakKey> WeakestKeys(const AddedKeys& added, std::size_t most);

// The keys timed at least kMinTimedForSlow times, the longest mean time
// first (then by key); at most `most`.
std::vector<KeyFigures> SlowestKeys(std::span<const KeyFigures> keys, std::size_t most);

// What the weak-key page shows for the game just played, given the games
// kept before it (oldest first): everything counted over the games of its
// player's name.
WeakKeyFigures WeakKeyFiguresOf(const GameRecord& game, std::span<const GameRecord> before);

}  // namespace tavrin
