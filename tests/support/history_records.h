#pragma once
// Records of finished games for tests of the history: consistent as the game
// makes them (the keys typed right are the correct keystrokes, the keys
// typed instead of a key are its misses, the questions' typing times add up
// to the game's).

#include <initializer_list>
#include <string>
#include <vector>

#include "state/game_record.h"
#include "state/game_state.h"

namespace tavrin::test {

// A key's figures: typed right and missed so often, and `timed` of the right
// ones taking `meanMs` each.
KeyFigures Key(char32_t key, std::uint32_t right, std::uint32_t missed = 0, std::uint32_t timed = 0,
               std::uint64_t meanMs = 0);

struct Instead {
  char32_t key, typed;
  std::uint32_t count;
};

// A game of `length` questions (bank question 1 each, a second of typing
// each) under `name`, at 2025-03-01T21:04:05+09:00, in the Tavrin edition.
// Each key's misses must be the count of its keys typed instead.
GameRecord RecordOf(const std::u32string& name, int length, std::vector<KeyFigures> keys,
                    std::initializer_list<Instead> instead = {}, std::optional<double> speed = 100.0,
                    std::optional<double> accuracy = 100.0, RomajiMode romaji = RomajiMode::Standard);

}  // namespace tavrin::test
