#pragma once
// Games for a generated history (bench_history, the soak): records as a
// player makes them, varying with their number. Header only.

#include <cstdio>
#include <fstream>
#include <string>

#include "datafiles/history_line.h"
#include "state/game_state.h"

namespace tavrin::bench {

// A game as a player makes them: the keys of the shipped bank's lines, a few
// missed, and times that vary with n.
inline GameRecord GameNumber(int n) {
  static const char32_t kKeys[] = U"abcdefghijkmnoprstuwyz-, ";
  GameRecord r;
  char time[48];
  std::snprintf(time, sizeof time, "20%02d-%02d-%02dT%02d:%02d:%02d+09:00", 20 + n / 40000, 1 + n / 3000 % 12,
                1 + n / 100 % 28, n / 5 % 24, n % 60, n * 7 % 60);
  r.time = time;
  r.edition = "Tavrin";
  r.length = n % 5 == 0 ? 20 : n % 5 < 3 ? 10 : 5;
  r.romaji = n % 7 == 0 ? RomajiMode::Free : RomajiMode::Standard;
  const char32_t* names[] = {U"たろう", U"はなこ", U"yuki"};
  r.name = names[n % 3];
  for (std::size_t i = 0; kKeys[i]; ++i) {
    KeyFigures& k = FiguresOf(r.keys, kKeys[i]);
    k.right = 5 + static_cast<std::uint32_t>((n + i * 13) % 40) * r.length / 10;
    k.timed = k.right - 1;
    k.timeMs = k.timed * (150 + (n + i * 31) % 300);
    if ((n + i) % 9 == 0) {
      k.missed = 1 + (n + i) % 3;
      AddInstead(r.instead, k.key, kKeys[(i + 1 + n % 3) % 25], k.missed);
    }
    r.correct += static_cast<std::int32_t>(k.right);
    r.misses += static_cast<std::int32_t>(k.missed);
  }
  for (int q = 0; q < r.length; ++q) {
    r.questions.push_back({.number = 1 + (n * 31 + q * 17) % 120, .typingMs = 9000u + (n + q) % 5000u});
    r.typingMs += r.questions.back().typingMs;
  }
  r.speed = 100 + n % 2000 / 10.0;
  r.accuracy = 90 + n % 1000 / 100.0;
  return r;
}

// A history of `games` games, the first numbered `first`, written to `file`.
inline void WriteHistory(const std::string& file, int games, int first = 0) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (int n = first; n < first + games; ++n) out << HistoryLineOf(GameNumber(n));
}

}  // namespace tavrin::bench
