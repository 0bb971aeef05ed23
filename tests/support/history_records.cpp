/*
 * Builds KeyFigures and GameRecord values for history tests. RecordOf sums the game's correct
 * keystrokes and misses from the per-key figures, and gives each question a second of typing.
 */
#include "support/history_records.h"

namespace tavrin::test {

KeyFigures Key(char32_t key, std::uint32_t right, std::uint32_t missed, std::uint32_t timed, std::uint64_t meanMs) {
  // timeMs is the total over the timed keystrokes: Key('a', 5, 0, 2, 300) gives timeMs 600.
  return {.key = key, .right = right, .missed = missed, .timed = timed, .timeMs = meanMs * timed};
}

GameRecord RecordOf(const std::u32string& name, int length, std::vector<KeyFigures> keys,
                    std::initializer_list<Instead> instead, std::optional<double> speed,
                    std::optional<double> accuracy, RomajiMode romaji) {
  GameRecord r;
  r.time = "2025-03-01T21:04:05+09:00";
  r.edition = "Tavrin";
  r.length = length;
  r.romaji = romaji;
  r.name = name;
  for (const KeyFigures& k : keys) {
    FiguresOf(r.keys, k.key) = k;
    r.correct += static_cast<std::int32_t>(k.right);
    r.misses += static_cast<std::int32_t>(k.missed);
  }
  // The keys typed instead are added as given; nothing checks them against the keys' misses.
  for (const Instead& i : instead) AddInstead(r.instead, i.key, i.typed, i.count);
  for (int q = 0; q < length; ++q) r.questions.push_back({.number = 1, .typingMs = 1000});
  // Matches the sum of the questions' 1000 ms each: 5 questions give 5000.
  r.typingMs = 1000u * static_cast<std::uint32_t>(length);
  r.speed = speed;
  r.accuracy = accuracy;
  return r;
}

}  // namespace tavrin::test
