#include "bank/romaji.h"

#include <optional>
#include <vector>

#include "bank/text.h"
#include "romaji/spellings.h"

namespace tavrin::bank {
namespace {

// Signs other than ASCII, as an input method takes them. ・ is typed like 。 on
// the romaji line.
std::optional<std::string> SignKeys(char32_t c) {
  switch (c) {
    case U'ー': case U'‐': case U'―': case U'−': return "-";
    case U'、': return ",";
    case U'。': case U'・': return ".";
    case U'「': case U'『': case U'【': return "[";
    case U'」': case U'』': case U'】': return "]";
    case U'〜': return "~";
    case U'…': return "...";
    case U'‥': return "..";
    case U'‘': case U'’': return "'";
    case U'“': case U'”': return "\"";
    default: break;
  }
  if (c >= 0x21 && c <= 0x7E) return std::string(1, static_cast<char>(c));
  // Full-width ASCII: its half-width twin.
  if (c >= 0xFF01 && c <= 0xFF5E) return std::string(1, static_cast<char>(c - 0xFEE0));
  return std::nullopt;
}

constexpr std::u32string_view kHalfWidthKana =
    U"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";

// Katakana with a voiced (゛) or semi-voiced (゜) mark, or nothing.
std::optional<char32_t> WithMark(char32_t kata, bool semi) {
  constexpr std::u32string_view voiceable = U"カキクケコサシスセソタチツテトハヒフヘホ";
  constexpr std::u32string_view semiVoiceable = U"ハヒフヘホ";
  if (semi) {
    if (semiVoiceable.find(kata) != std::u32string_view::npos) return kata + 2;
    return std::nullopt;
  }
  if (voiceable.find(kata) != std::u32string_view::npos) return kata + 1;
  switch (kata) {
    case U'ウ': return U'ヴ';
    case U'ワ': return U'ヷ';
    case U'ヰ': return U'ヸ';
    case U'ヱ': return U'ヹ';
    case U'ヲ': return U'ヺ';
    default: return std::nullopt;
  }
}

char32_t ToKatakana(char32_t c) { return (c >= 0x3041 && c <= 0x3096) ? c + 0x60 : c; }

// A kana as the spellings table has it, as the input method writes it:
// hiragana, but the small ka and ke in katakana.
char32_t ToTableKana(char32_t c) {
  if (c == U'ゕ' || c == U'ヵ') return U'ヵ';
  if (c == U'ゖ' || c == U'ヶ') return U'ヶ';
  return (c >= 0x30A1 && c <= 0x30F6) ? c - 0x60 : c;
}

struct Unit {
  char32_t c;         // normalised: the kana of the spellings table
  char32_t original;  // as written, for messages
};

// Half-width katakana become full-width, separate voicing marks join their
// kana, kana take the table's form (ToTableKana).
std::optional<std::vector<Unit>> Normalise(std::u32string_view reading, std::string& error) {
  std::vector<Unit> units;
  for (char32_t c : reading) {
    char32_t n = c;
    if (c >= 0xFF66 && c <= 0xFF9D) {
      n = kHalfWidthKana[c - 0xFF66];
    } else if (c >= 0xFF61 && c <= 0xFF65) {
      n = U"。「」、・"[c - 0xFF61];
    } else if (c == 0xFF9E || c == 0xFF9F || c == 0x3099 || c == 0x309A) {
      bool semi = c == 0xFF9F || c == 0x309A;
      std::optional<char32_t> marked;
      if (!units.empty()) marked = WithMark(ToKatakana(units.back().c), semi);
      if (!marked) {
        error = NameChar(c) + " does not follow a kana that takes it";
        return std::nullopt;
      }
      units.back().c = ToTableKana(*marked);
      continue;
    }
    units.push_back({ToTableKana(n), c});
  }
  return units;
}

enum class Kind { Keys, SmallTsu, N, Space };

struct Token {
  Kind kind;
  std::string keys;
};

bool IsKana(char32_t c) { return (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA); }
bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

// The usual keys of a kana or kana pair, or nothing.
std::optional<std::string> UsualKeys(std::u32string_view kana) {
  const KanaSpellings* row = SpellingsOf(kana);
  if (!row) return std::nullopt;
  return std::string(row->keys[0]);
}

}  // namespace

RomajiResult ReadingToRomaji(std::u32string_view reading) {
  RomajiResult result;
  if (reading.empty()) {
    result.error = "the reading is empty";
    return result;
  }
  auto units = Normalise(reading, result.error);
  if (!units) return result;

  std::vector<Token> tokens;
  for (std::size_t i = 0; i < units->size(); ++i) {
    char32_t c = (*units)[i].c;
    if (c == U'っ') {
      tokens.push_back({Kind::SmallTsu, ""});
    } else if (c == U'ん') {
      tokens.push_back({Kind::N, ""});
    } else if (IsSpace(c)) {
      if (i == 0) {
        result.error = "the reading begins with a space";
        return result;
      }
      if (i + 1 == units->size()) {
        result.error = "the reading ends with a space";
        return result;
      }
      // A run of spaces is typed as one.
      if (tokens.back().kind != Kind::Space) tokens.push_back({Kind::Space, " "});
    } else if (IsKana(c)) {
      if (i + 1 < units->size()) {
        if (auto pair = UsualKeys(std::u32string{c, (*units)[i + 1].c})) {
          tokens.push_back({Kind::Keys, *pair});
          ++i;
          continue;
        }
      }
      auto single = UsualKeys(std::u32string(1, c));
      if (!single) {
        result.error = NameChar((*units)[i].original) + " has no romaji";
        // ワ゛ and its row: no input method types them.
        if (c >= U'ヷ' && c <= U'ヺ') {
          result.error += " an input method types; write ";
          result.error += EncodeUtf8(std::u32string{U'ヴ', U"ァィェォ"[c - U'ヷ']});
          result.error += " for its sound";
        }
        return result;
      }
      tokens.push_back({Kind::Keys, *single});
    } else if (auto keys = SignKeys(c)) {
      std::string k = *keys;
      for (char& ch : k) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      }
      tokens.push_back({Kind::Keys, k});
    } else if (IsControl(c)) {
      result.error = "the reading holds the control character " + NameChar(c);
      return result;
    } else {
      result.error = NameChar((*units)[i].original) +
                     " has no romaji (a reading is kana, spaces, and the letters, digits and "
                     "signs an input method types)";
      return result;
    }
  }

  // っ and ん take their keys from what follows, so settle them from the end.
  std::string following;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->kind == Kind::SmallTsu) it->keys = SmallTsuKeysBefore(following);
    if (it->kind == Kind::N) it->keys = SyllabicNKeysBefore(following);
    following = it->keys;
  }
  for (const Token& t : tokens) result.romaji += t.keys;
  return result;
}

}  // namespace tavrin::bank
