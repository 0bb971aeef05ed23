// Fuzzes free romaji. The first byte, modulo 3, chooses what the rest is:
//
// - 0: a kana reading and keys. One byte gives the number of units (1-32),
//   one byte each picks a unit (every kana of the spellings table in its
//   order, then characters typed as they are), and every byte after that is a
//   key: printable ASCII as it is, from 0xC0 on the first key of the shown
//   rest, any other byte a key of a small alphabet. After every key: a miss
//   changes nothing; a hit adds the key to the typed part; the typed part
//   reads back (ReadRomajiLine) into kana that begin with a reading of the
//   units done; the shown line (typed part and rest) reads back into a whole
//   reading; a finished line is a whole reading typed. At the end the rest is
//   typed key by key: every key a hit, finished at the last one and not
//   before.
// - 1: a romaji line (printable ASCII as it is, any other byte a character
//   of a small alphabet). When it reads back, the matcher shows it before the
//   first key, takes it typed as it stands and finishes at its last key; its
//   kana, given as a reading without spellings, make a matcher too.
// - 2: a line written by hand, and keys. Units are picked as for 0, and the
//   line spells each kana the usual way but ん always as a single n, and っ by
//   doubling the next consonant, as lines written for the standard judgement
//   do; the keys follow, as for 0, with the same checks against the line's
//   readings (a unit may read two ways: RomajiUnit::otherKana). The line typed
//   as it stands finishes it too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "romaji/matcher.h"
#include "romaji/reading.h"
#include "romaji/spellings.h"

namespace {

using tavrin::IsReadingOf;
using tavrin::KanaOf;
using tavrin::ReadRomajiLine;
using tavrin::RomajiMatcher;
using tavrin::RomajiUnit;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "romaji: %s\n", what);
  std::abort();
}

// The units a reading is made of: every row of the table, characters typed
// as they are (letters among them, which limit what may follow), and once
// more the units whose spellings depend on their neighbours, so that they
// come up more often. At most 256, one byte each.
const std::vector<std::u32string>& Pieces() {
  static const std::vector<std::u32string> pieces = [] {
    std::vector<std::u32string> p;
    for (const tavrin::KanaSpellings& row : tavrin::SpellingTable()) p.emplace_back(row.kana);
    for (char32_t c : std::u32string_view(U" 0!?+jkqx")) p.emplace_back(1, c);
    for (char32_t c : std::u32string_view(U"っっっんんんぁゃういあわやなち xkw")) p.emplace_back(1, c);
    if (p.size() > 256) Fail("more units than one byte picks");
    return p;
  }();
  return pieces;
}

constexpr std::string_view kKeys = "abcdefghijklmnopqrstuvwxyz'-.,~[]/ !?0+";
constexpr std::string_view kLineKeys = "aiueoaiueoknstyhmrwgzjdbpfcxlqv'-.,~[]/ !?0K";

bool IsPrintable(std::uint8_t b) { return b >= 0x20 && b <= 0x7E; }

std::u32string Kana(std::u32string_view keys) { return KanaOf(ReadRomajiLine(keys).units); }

// Whether keys read back whole into one of the readings of units.
bool ReadsBackWhole(const std::u32string& keys, const std::vector<RomajiUnit>& units) {
  const auto read = ReadRomajiLine(keys);
  return read.ok() && IsReadingOf(units, KanaOf(read.units));
}

// The rest typed key by key must finish the line exactly at its end.
void TypeTheRest(RomajiMatcher& m, const std::vector<RomajiUnit>& units) {
  const std::u32string rest = m.Rest();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (m.Finished()) Fail("finished before the shown rest was typed");
    if (!m.Type(rest[i])) Fail("a key of the shown rest is a miss");
  }
  if (!m.Finished()) Fail("the shown rest typed does not finish the line");
  if (!ReadsBackWhole(m.Typed(), units)) Fail("a finished line does not read back whole");
}

// Types the keys of data against a matcher for units, checking it after
// every key, and then the rest of the line.
void TypeKeys(RomajiMatcher& m, const std::vector<RomajiUnit>& units, const std::uint8_t* data, std::size_t size) {
  if (!m.Typed().empty()) Fail("typed part before the first key");
  if (!ReadsBackWhole(m.Rest(), units)) Fail("the shown line does not read back into a reading");

  for (std::size_t i = 0; i < size; ++i) {
    if (m.Finished()) break;
    const char32_t key = IsPrintable(data[i]) ? data[i]
                         : data[i] >= 0xC0    ? m.Rest()[0]
                                              : kKeys[data[i] % kKeys.size()];
    const std::u32string typedBefore = m.Typed(), restBefore = m.Rest();
    const bool hit = m.Type(key);
    if (!hit) {
      if (m.Typed() != typedBefore || m.Rest() != restBefore) Fail("a miss changed the line");
      continue;
    }
    if (m.Typed() != typedBefore + key) Fail("a hit did not add its key to the typed part");
    const std::span<const RomajiUnit> done(units.data(), m.UnitsDone());
    if (!IsReadingOf(done, Kana(m.Typed()), false)) {
      Fail("the typed part does not read back into a reading of the units done");
    }
    if (!ReadsBackWhole(m.Typed() + m.Rest(), units)) Fail("the shown line does not read back into a reading");
    if (m.Finished() != m.Rest().empty()) Fail("finished with a rest, or a rest after the end");
    if (m.Finished() && !ReadsBackWhole(m.Typed(), units)) Fail("a finished line is not a reading");
  }
  if (!m.Finished()) TypeTheRest(m, units);
}

// The units picked by data: a count, then a byte per unit; nothing when data
// is too short. `used` is how many bytes that took.
std::optional<std::vector<RomajiUnit>> PickUnits(const std::uint8_t* data, std::size_t size, std::size_t& used) {
  if (size < 1) return std::nullopt;
  const std::size_t count = 1 + data[0] % 32;
  if (size < 1 + count) return std::nullopt;
  const auto& pieces = Pieces();
  std::u32string joined;
  for (std::size_t i = 0; i < count; ++i) joined += pieces[data[1 + i] % pieces.size()];
  used = 1 + count;
  // Split as a line would be, so a kana and a small kana become one unit.
  return tavrin::KanaUnits(joined);
}

void KanaAndKeys(const std::uint8_t* data, std::size_t size) {
  std::size_t used = 0;
  const auto units = PickUnits(data, size, used);
  if (!units) return;
  auto made = RomajiMatcher::ForUnits(*units);
  if (!made) {
    // Only a letter typed as it is can leave a reading without a spelling.
    for (char32_t c : KanaOf(*units)) {
      if (c >= U'a' && c <= U'z') return;
    }
    Fail("a reading of kana and signs has no spelling");
  }
  TypeKeys(*made, *units, data + used, size - used);
}

// The line a writer for the standard judgement makes of units: each kana in
// its usual spelling, but ん always a single n and っ the next consonant
// doubled, whatever follows.
std::u32string WrittenByHand(const std::vector<RomajiUnit>& units) {
  std::vector<std::string> keys(units.size());
  for (std::size_t i = units.size(); i-- > 0;) {
    const std::u32string& kana = units[i].kana;
    const std::string next = i + 1 < units.size() ? keys[i + 1] : "";
    if (kana == U"ん") {
      keys[i] = "n";
    } else if (kana == U"っ" && !next.empty() && tavrin::IsDoublingLetter(next[0])) {
      keys[i] = next.substr(0, 1);
    } else if (const tavrin::KanaSpellings* row = tavrin::SpellingsOf(kana)) {
      keys[i] = row->keys[0];
    } else {
      for (char32_t c : kana) keys[i] += static_cast<char>(c);  // typed as it is
    }
  }
  std::u32string line;
  for (const std::string& k : keys) line.append(k.begin(), k.end());
  return line;
}

void HandWrittenLine(const std::uint8_t* data, std::size_t size) {
  std::size_t used = 0;
  const auto picked = PickUnits(data, size, used);
  if (!picked) return;
  const std::u32string line = WrittenByHand(*picked);
  if (line.size() > 255) return;
  const auto reading = ReadRomajiLine(line);
  auto made = RomajiMatcher::ForLine(line);
  if (reading.ok() != made.has_value()) Fail("a line reads back but has no matcher, or the reverse");
  if (!made) return;
  if (made->Rest() != line) Fail("the line shown before the first key is not the question's line");
  TypeKeys(*made, reading.units, data + used, size - used);

  auto asWritten = RomajiMatcher::ForLine(line);
  TypeTheRest(*asWritten, reading.units);
  if (asWritten->Typed() != line) Fail("the line typed as it stands is not the typed part");
}

void Line(const std::uint8_t* data, std::size_t size) {
  std::u32string line;
  for (std::size_t i = 0; i < size && line.size() < 255; ++i) {
    line += IsPrintable(data[i]) ? data[i] : kLineKeys[data[i] % kLineKeys.size()];
  }
  auto reading = ReadRomajiLine(line);
  auto made = RomajiMatcher::ForLine(line);
  if (reading.ok() != made.has_value()) Fail("a line reads back but has no matcher, or the reverse");
  if (!made) return;
  if (made->Rest() != line) Fail("the line shown before the first key is not the question's line");
  TypeTheRest(*made, reading.units);
  if (made->Typed() != line) Fail("the line typed as it stands is not the typed part");
  if (!RomajiMatcher::ForUnits(tavrin::KanaUnits(KanaOf(reading.units)))) {
    Fail("the kana of a line that reads back have no spelling");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  switch (data[0] % 3) {
    case 0: KanaAndKeys(data + 1, size - 1); break;
    case 1: Line(data + 1, size - 1); break;
    default: HandWrittenLine(data + 1, size - 1); break;
  }
  return 0;
}
