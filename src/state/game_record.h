#pragma once
// The record of one finished game, as the history keeps it (docs/history.md):
// who played what, the scores as the result screen showed them, and per key
// of the lines how the player's fingers did. Filled key by key while the game
// is played (play/key_counting.h), written and read as one line of the
// history (datafiles/history_line.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

enum class RomajiMode : std::uint8_t;  // state/game_state.h

// One key the lines asked for: how often it was typed right and missed, and
// the time from the line's key before it to the keystroke that typed it
// right (not for the first key of a line, which has no key before it).
struct KeyFigures {
  char32_t key = 0;
  std::uint32_t right = 0;
  std::uint32_t missed = 0;
  std::uint32_t timed = 0;    // right keystrokes with a time
  std::uint64_t timeMs = 0;   // their times added up
  std::uint32_t Asked() const { return right + missed; }
  // Whole milliseconds, rounded; 0 when no keystroke was timed.
  std::uint64_t MeanMs() const { return timed == 0 ? 0 : (timeMs + timed / 2) / timed; }
  friend bool operator==(const KeyFigures&, const KeyFigures&) = default;
};

// A key typed in place of one the line asked for, and how often.
struct KeyInstead {
  char32_t key = 0;    // what the line asked for
  char32_t typed = 0;  // what was typed instead
  std::uint32_t count = 0;
  friend bool operator==(const KeyInstead&, const KeyInstead&) = default;
};

// A question of the game: its number in the bank (the record index the
// game shows as 問題番号) and the typing time spent on it.
struct QuestionFigures {
  int number = 0;
  std::uint32_t typingMs = 0;
  friend bool operator==(const QuestionFigures&, const QuestionFigures&) = default;
};

struct GameRecord {
  std::string time;      // local date and time with its offset: 2025-03-01T21:04:05+09:00
  std::string edition;   // Tavrin or Oskel
  int length = 0;        // 5, 10 or 20 questions
  RomajiMode romaji{};
  std::u32string name;
  std::int32_t correct = 0;
  std::int32_t misses = 0;
  std::uint32_t typingMs = 0;
  // As the result screen showed them; nothing where it showed no number.
  std::optional<double> speed;
  std::optional<double> accuracy;
  std::vector<KeyFigures> keys;       // by key, ascending
  std::vector<KeyInstead> instead;    // by key, then by the key typed, ascending
  std::vector<QuestionFigures> questions;  // in the order asked

  friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

// The figures of a key in a record's keys, made (all zero) where missing.
KeyFigures& FiguresOf(std::vector<KeyFigures>& keys, char32_t key);
// Counts one more `typed` in place of `key`.
void AddInstead(std::vector<KeyInstead>& instead, char32_t key, char32_t typed, std::uint32_t count = 1);

}  // namespace tavrin
