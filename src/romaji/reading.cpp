#include "romaji/reading.h"

#include <cstdio>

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
      t.kind = SpellingKind::SingleN;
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
  if (t.kind == SpellingKind::SingleN) {
    return "the single n" + at + (next ? " comes before " + Quoted(next->keys.substr(0, 1)) : " ends the line") +
           ", and a single n is ん only before a consonant other than n and y: write nn";
  }
  return Quoted(t.keys) + at + (next ? " and " + Quoted(next->keys) + " after it" : "") +
         " would not be read as separate spellings";
}

}  // namespace

RomajiReading ReadRomajiLine(std::u32string_view line) {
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

std::u32string KanaOf(const std::vector<RomajiUnit>& units) {
  std::u32string kana;
  for (const RomajiUnit& u : units) kana += u.kana;
  return kana;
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
