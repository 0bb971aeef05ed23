#pragma once
// Free romaji: judges the player's keys against a reading, taking every
// spelling the input method takes for each kana unit, and keeps the line shown
// to the player in step with the spellings the player chose.
//
// Each unit's spellings stay open until the keys rule them out, so x and l
// prefixes and a split kana pair (si then xya for しゃ) are decided as late as
// the keys allow. A single n is ん only where the next unit is then typed with
// a consonant other than n or y (and where the line itself writes one, also
// before anything but a letter and at its end), and っ by doubling only the
// consonant the next unit is then typed with. A unit of a line that reads two
// ways (RomajiUnit::otherKana) takes the spellings of both readings, and the
// keys choose between them. A key that no open spelling takes is a miss and
// changes nothing; every key taken is one correct keystroke.
//
// The shown line is the typed part and the rest. Before the first key it is
// the question's own romaji line. It changes only with the player's keys: the
// rest of the unit being typed follows the spelling the keys chose (after si,
// the rest of しゃ reads xya), and a later unit changes only where that choice
// rules out its shown spelling (after a doubled t, the ち after it reads ti).
//
// Made once per question; judging a key allocates nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "romaji/reading.h"

namespace tavrin {

class RomajiMatcher {
 public:
  // A matcher for the units of a reading. The units' spellings, where given,
  // are the line shown before the first key. Nothing when a unit has no key or
  // no spelling of the reading joins its units (a given spelling included).
  static std::optional<RomajiMatcher> ForUnits(const std::vector<RomajiUnit>& units);
  // A matcher for a question's romaji line; nothing when the line cannot be
  // read back (ReadRomajiLine), and the question is then judged as usual.
  static std::optional<RomajiMatcher> ForLine(std::u32string_view line);

  // Judges one key: true for a hit, false for a miss (which changes nothing).
  // Once the line is finished every key is a miss.
  bool Type(char32_t key);

  // Whether the keys so far spell the whole reading.
  bool Finished() const;
  // The keys taken so far, as typed.
  const std::u32string& Typed() const { return typed_; }
  // The rest of the line as it now reads: Typed() + Rest() is the shown line.
  const std::u32string& Rest() const { return rest_; }
  // How many units are typed in full and left behind.
  std::size_t UnitsDone() const { return current_; }
  // The longest the shown line can grow, whatever spellings the player takes.
  std::size_t LongestShownLine() const { return longestShown_; }

 private:
  struct Candidate {
    std::string keys;
    std::uint64_t admits = 0;   // the next unit's candidates that may follow it
  };
  struct Unit {
    std::uint32_t first = 0;    // into candidates_
    std::uint32_t count = 0;
    std::uint32_t chosen = 0;   // the spelling shown before the first key
  };
  static constexpr std::uint32_t kMaxCandidates = 64;

  RomajiMatcher() = default;
  const Candidate& At(const Unit& u, std::uint32_t i) const { return candidates_[u.first + i]; }
  // The candidate of `u` among `allowed` to show: the first in the table's
  // order (the usual spelling first, a pair's own spellings before its two
  // kana's) that lets `target` of the next unit follow, else the first.
  std::uint32_t Best(const Unit& u, std::uint64_t allowed, std::optional<std::uint32_t> target,
                     const Unit* next) const;
  void Reshow();

  std::vector<Candidate> candidates_;
  std::vector<Unit> units_;
  std::size_t current_ = 0;       // the unit being typed
  std::size_t typedInUnit_ = 0;   // keys of it typed so far
  std::uint64_t live_ = 0;        // its candidates the keys so far allow
  std::size_t longestShown_ = 0;
  std::u32string typed_, rest_;
};

}  // namespace tavrin
