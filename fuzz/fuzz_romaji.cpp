// Fuzzes free romaji. The first byte chooses what the rest is:
//
// - even: a kana reading and keys. One byte gives the number of units (1-32),
//   one byte each picks a unit (every kana of the spellings table in its
//   order, then characters typed as they are), and every byte after that is a
//   key: printable ASCII as it is, from 0xC0 on the first key of the shown
//   rest, any other byte a key of a small alphabet. After every key: a miss changes nothing; a hit adds the key to
//   the typed part; the typed part reads back (ReadRomajiLine) into kana that
//   begin with the kana of the units done; the shown line (typed part and
//   rest) reads back into the whole reading; a finished line is the whole
//   reading typed. At the end the rest is typed key by key: every key a hit,
//   finished at the last one and not before.
// - odd: a romaji line (printable ASCII as it is, any other byte a character
//   of a small alphabet). When it reads back, the matcher shows it before the
//   first key, takes it typed as it stands and finishes at its last key; its
//   kana, given as a reading without spellings, make a matcher too.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "romaji/matcher.h"
#include "romaji/reading.h"
#include "romaji/spellings.h"

namespace {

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

// The rest typed key by key must finish the line exactly at its end.
void TypeTheRest(RomajiMatcher& m, const std::u32string& reading) {
  const std::u32string rest = m.Rest();
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (m.Finished()) Fail("finished before the shown rest was typed");
    if (!m.Type(rest[i])) Fail("a key of the shown rest is a miss");
  }
  if (!m.Finished()) Fail("the shown rest typed does not finish the line");
  auto typed = ReadRomajiLine(m.Typed());
  if (!typed.ok() || KanaOf(typed.units) != reading) Fail("a finished line does not read back whole");
}

void KanaAndKeys(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  const std::size_t count = 1 + data[0] % 32;
  if (size < 1 + count) return;
  const auto& pieces = Pieces();
  std::u32string joined;
  for (std::size_t i = 0; i < count; ++i) joined += pieces[data[1 + i] % pieces.size()];
  // Split as a line would be, so a kana and a small kana become one unit.
  const std::vector<RomajiUnit> units = tavrin::KanaUnits(joined);
  const std::u32string reading = KanaOf(units);

  auto made = RomajiMatcher::ForUnits(units);
  if (!made) {
    // Only a letter typed as it is can leave a reading without a spelling.
    for (char32_t c : reading) {
      if (c >= U'a' && c <= U'z') return;
    }
    Fail("a reading of kana and signs has no spelling");
  }
  RomajiMatcher& m = *made;
  if (!m.Typed().empty()) Fail("typed part before the first key");
  if (Kana(m.Rest()) != reading) Fail("the shown line does not read back into the reading");

  for (std::size_t i = 1 + count; i < size; ++i) {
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
    std::u32string done;
    for (std::size_t u = 0; u < m.UnitsDone(); ++u) done += units[u].kana;
    if (Kana(m.Typed()).compare(0, done.size(), done) != 0) {
      Fail("the typed part does not read back into the units done");
    }
    auto shown = ReadRomajiLine(m.Typed() + m.Rest());
    if (!shown.ok() || KanaOf(shown.units) != reading) {
      Fail("the shown line does not read back into the reading");
    }
    if (m.Finished() != m.Rest().empty()) Fail("finished with a rest, or a rest after the end");
    if (m.Finished()) {
      auto typed = ReadRomajiLine(m.Typed());
      if (!typed.ok() || KanaOf(typed.units) != reading) Fail("a finished line is not the reading");
    }
  }
  if (!m.Finished()) TypeTheRest(m, reading);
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
  TypeTheRest(*made, KanaOf(reading.units));
  if (made->Typed() != line) Fail("the line typed as it stands is not the typed part");
  if (!RomajiMatcher::ForUnits(tavrin::KanaUnits(KanaOf(reading.units)))) {
    Fail("the kana of a line that reads back have no spelling");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    KanaAndKeys(data + 1, size - 1);
  } else {
    Line(data + 1, size - 1);
  }
  return 0;
}
