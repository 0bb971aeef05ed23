#include "romaji/reading.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "romaji/spellings.h"

namespace tavrin {
namespace {

// One spelling as the input method reads it off the line.
struct Token {
  std::u32string kana;
  std::string keys;
  SpellingKind kind = SpellingKind::Plain;
  std::size_t column = 0;  // 1-based, of its first key
};

bool IsPrintableAscii(char32_t c) { return c >= 0x20 && c <= 0x7E; }

// Appended piece by piece: "'" + a string makes GCC 12 warn of an overlapping
// copy inside std::string at -O3 (-Wrestrict), a known false positive.
std::string Quoted(std::string_view keys) {
  std::string quoted = "'";
  quoted += keys;
  quoted += '\'';
  return quoted;
}

std::string CodePoint(char32_t c) {
  char s[16];
  std::snprintf(s, sizeof s, "U+%04X", static_cast<unsigned>(c));
  return s;
}

std::vector<Token> Tokens(std::u32string_view line) {
  // The keys of the line; a character that is no key becomes 0, which no
  // spelling holds.
  std::string keys(line.size(), '\0');
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (IsPrintableAscii(line[i])) keys[i] = static_cast<char>(line[i]);
  }

  std::vector<Token> tokens;
  for (std::size_t i = 0; i < keys.size();) {
    const char c = keys[i];
    Token t;
    t.column = i + 1;
    std::size_t length = 1;
    if (c == '\0') {
      t.kana.assign(1, line[i]);
    } else if (IsDoublingLetter(c) && i + 1 < keys.size() && keys[i + 1] == c &&
               !(c == 'w' && i + 2 < keys.size() && keys[i + 2] == 'w')) {
      t.kana = U"っ";
      t.keys.assign(1, c);
      t.kind = SpellingKind::Doubling;
    } else if (auto match = LongestSpellingAt(std::string_view(keys).substr(i))) {
      t.kana = match->kana;
      length = match->length;
      t.keys = keys.substr(i, length);
    } else if (c == 'n') {
      t.kana = U"ん";
      t.keys.assign(1, c);  // not = "n", which GCC 12 takes for an overlapping copy (-Wrestrict)
      t.kind = SpellingKind::WrittenSingleN;
    } else {
      // Begins no spelling (of www, the first w): typed as it is.
      t.kana.assign(1, line[i]);
      t.keys.assign(1, c);
    }
    tokens.push_back(std::move(t));
    i += length;
  }
  return tokens;
}

// Why a token cannot be read as it stands before the next one; empty when it can.
std::string Unreadable(const Token& t, const Token* next) {
  if (t.keys.empty()) {
    return "column " + std::to_string(t.column) + " holds " + CodePoint(t.kana[0]) +
           ", which is not a key (only printable ASCII is typed)";
  }
  const std::string nextKeys = next ? next->keys : "";
  if (next && next->keys.empty()) return "";  // that one is reported itself
  if (MayFollow(t.keys, t.kind, nextKeys)) return "";
  const std::string at = " at column " + std::to_string(t.column);
  if (t.kind == SpellingKind::WrittenSingleN) {
    return "the single n" + at + " comes before " + Quoted(next->keys.substr(0, 1)) +
           ", and a single n is ん only before a consonant other than n and y, before a space or a "
           "sign, or at the end of the line: write nn";
  }
  return Quoted(t.keys) + at + (next ? " and " + Quoted(next->keys) + " after it" : "") +
         " would not be read as separate spellings";
}

// The line read as the input method reads it, one reading.
RomajiReading ReadAsTheInputMethod(std::u32string_view line) {
  RomajiReading reading;
  if (line.empty()) {
    reading.failure = "the line is empty";
    return reading;
  }
  const std::vector<Token> tokens = Tokens(line);
  for (std::size_t i = 0; i < tokens.size() && reading.failure.empty(); ++i) {
    reading.failure = Unreadable(tokens[i], i + 1 < tokens.size() ? &tokens[i + 1] : nullptr);
  }

  // A kana and the small kana after it make one unit where the table has the
  // pair, so that きゃ read from kixya may also be typed kya.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (i + 1 < tokens.size() && t.kind == SpellingKind::Plain && t.kana.size() == 1 &&
        tokens[i + 1].kana.size() == 1 && !t.keys.empty() && !tokens[i + 1].keys.empty()) {
      std::u32string pair = t.kana + tokens[i + 1].kana;
      if (SpellingsOf(pair)) {
        reading.units.push_back({std::move(pair), t.keys + tokens[i + 1].keys});
        ++i;
        continue;
      }
    }
    reading.units.push_back({t.kana, t.keys});
  }
  return reading;
}

// The kana of keys that read alone as one unit, or nothing.
std::optional<std::u32string> KanaOfOneUnit(const std::string& keys) {
  const RomajiReading reading = ReadAsTheInputMethod(std::u32string(keys.begin(), keys.end()));
  if (!reading.ok() || reading.units.size() != 1) return std::nullopt;
  return reading.units[0].kana;
}

bool IsHiragana(char32_t c) { return c >= U'ぁ' && c <= U'ゖ'; }

bool IsOfTheNRow(char32_t kana) { return std::u32string_view(U"なにぬねの").find(kana) != std::u32string_view::npos; }

// A line written by hand spells ん as a single n also before the n row and
// the y row, where the input method reads other kana: "konnichiha" (こんにちは)
// is こんいちは to it, "honya" (ほんや) ほにゃ. Where the keys allow both, the
// unit keeps both readings: nn before a vowel or y and a vowel (ん and that
// kana, or ん and the n row's kana an n makes with them: ni, nya), and n, y
// and a vowel after a kana (the n row's kana, or ん and the y row's; no word
// begins with ん, so at the start of a line or a word it is the n row's).
void AddHandWrittenReadings(std::vector<RomajiUnit>& units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    RomajiUnit& u = units[i];
    if (u.kana == U"ん" && u.spelling == "nn" && i + 1 < units.size() &&
        units[i + 1].spelling.find_first_of("aiueoy") == 0) {
      const RomajiUnit& next = units[i + 1];
      const auto nRow = KanaOfOneUnit("n" + next.spelling);
      if (!nRow || !IsOfTheNRow(nRow->front())) continue;
      u.kana += next.kana;
      u.spelling += next.spelling;
      u.otherKana = U"ん" + *nRow;
      units.erase(units.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else if (u.spelling.size() == 3 && u.spelling.starts_with("ny") && i > 0 &&
               IsHiragana(units[i - 1].kana.back())) {
      if (const auto yRow = KanaOfOneUnit(u.spelling.substr(1))) u.otherKana = U"ん" + *yRow;
    }
  }
}

}  // namespace

RomajiReading ReadRomajiLine(std::u32string_view line) {
  RomajiReading reading = ReadAsTheInputMethod(line);
  AddHandWrittenReadings(reading.units);
  return reading;
}

std::u32string KanaOf(const std::vector<RomajiUnit>& units) {
  std::u32string kana;
  for (const RomajiUnit& u : units) kana += u.kana;
  return kana;
}

bool IsReadingOf(std::span<const RomajiUnit> units, std::u32string_view kana, bool whole) {
  // Where a reading of the units so far may end in kana; the two readings of
  // a unit may differ in length (んや, んにゃ).
  std::vector<bool> endsAt(kana.size() + 1, false);
  endsAt[0] = true;
  for (const RomajiUnit& u : units) {
    std::vector<bool> next(kana.size() + 1, false);
    for (std::size_t at = 0; at <= kana.size(); ++at) {
      if (!endsAt[at]) continue;
      for (const std::u32string* reading : {&u.kana, &u.otherKana}) {
        if (reading->empty() || kana.substr(at, reading->size()) != *reading) continue;
        next[at + reading->size()] = true;
      }
    }
    endsAt = std::move(next);
  }
  if (whole) return endsAt[kana.size()];
  return std::find(endsAt.begin(), endsAt.end(), true) != endsAt.end();
}

std::vector<RomajiUnit> KanaUnits(std::u32string_view kana) {
  std::vector<RomajiUnit> units;
  for (std::size_t i = 0; i < kana.size();) {
    std::size_t length = i + 1 < kana.size() && SpellingsOf(kana.substr(i, 2)) ? 2 : 1;
    units.push_back({std::u32string(kana.substr(i, length)), ""});
    i += length;
  }
  return units;
}

}  // namespace tavrin
