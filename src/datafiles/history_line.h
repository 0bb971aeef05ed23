#pragma once
// One line of the history (docs/history.md): a finished game as one JSON
// object on one line, in UTF-8, its fields in a fixed order and last a check,
// the CRC-32 of everything before it:
//
//   {"version":1,"time":"2025-03-01T21:04:05+09:00","edition":"Tavrin",
//    "name":"たろう","length":10,"romaji":"standard","correct":312,"misses":4,
//    "typing_ms":123456,"speed":151.6,"accuracy":98.73,
//    "keys":{"a":{"right":40,"missed":1,"timed":38,"mean_ms":210,"instead":{"s":1}},...},
//    "questions":[{"number":17,"line":52,"typing_ms":12345},...],
//    "check":"1a2b3c4d"}
//
// A line is read only when it is whole and unchanged (its check matches), is
// of a version this game knows, and holds every field in its range and
// consistent with the others; anything else is skipped, never half taken.

#include <cstddef>
#include <string>
#include <string_view>

#include "state/game_record.h"

namespace tavrin {

inline constexpr int kHistoryVersion = 1;
// No record comes near it; a longer line is damaged.
inline constexpr std::size_t kMaxHistoryLine = std::size_t{1} << 20;

// The line of a record, ending in a line feed. Key codes that are no
// character (a lone surrogate, past U+10FFFF) are written as U+FFFD.
std::string HistoryLineOf(const GameRecord& record);

struct HistoryLineReading {
  enum class Kind {
    Good,     // record holds the game
    Blank,    // an empty line: nothing, and nothing to tell
    Damaged,  // torn, changed or not a record: why says how
    Unknown,  // a record of another version: why names it
  };
  Kind kind = Kind::Blank;
  GameRecord record;
  std::string why;
};

// Reads one line, given without its line feed.
HistoryLineReading ReadHistoryLine(std::string_view line);

}  // namespace tavrin
