#include "bank/romaji.h"

#include <map>
#include <optional>
#include <vector>

#include "bank/text.h"

namespace tavrin::bank {
namespace {

// One kana or kana pair (in hiragana) and its keys, spelt so that an input
// method reads the keys back as that kana: free romaji reads the line so. ヷ
// ヸ ヹ ヺ have no such keys and are not here. っ and ん are not here either:
// their keys depend on what follows.
const std::map<std::u32string, std::string>& KanaTable() {
  static const std::map<std::u32string, std::string> table = [] {
    std::map<std::u32string, std::string> t;
    struct Entry {
      const char32_t* kana;
      const char* keys;
    };
    static const Entry singles[] = {
        {U"あ", "a"},    {U"い", "i"},   {U"う", "u"},   {U"え", "e"},   {U"お", "o"},
        {U"か", "ka"},   {U"き", "ki"},  {U"く", "ku"},  {U"け", "ke"},  {U"こ", "ko"},
        {U"が", "ga"},   {U"ぎ", "gi"},  {U"ぐ", "gu"},  {U"げ", "ge"},  {U"ご", "go"},
        {U"さ", "sa"},   {U"し", "shi"}, {U"す", "su"},  {U"せ", "se"},  {U"そ", "so"},
        {U"ざ", "za"},   {U"じ", "ji"},  {U"ず", "zu"},  {U"ぜ", "ze"},  {U"ぞ", "zo"},
        {U"た", "ta"},   {U"ち", "chi"}, {U"つ", "tsu"}, {U"て", "te"},  {U"と", "to"},
        {U"だ", "da"},   {U"ぢ", "di"},  {U"づ", "du"},  {U"で", "de"},  {U"ど", "do"},
        {U"な", "na"},   {U"に", "ni"},  {U"ぬ", "nu"},  {U"ね", "ne"},  {U"の", "no"},
        {U"は", "ha"},   {U"ひ", "hi"},  {U"ふ", "hu"},  {U"へ", "he"},  {U"ほ", "ho"},
        {U"ば", "ba"},   {U"び", "bi"},  {U"ぶ", "bu"},  {U"べ", "be"},  {U"ぼ", "bo"},
        {U"ぱ", "pa"},   {U"ぴ", "pi"},  {U"ぷ", "pu"},  {U"ぺ", "pe"},  {U"ぽ", "po"},
        {U"ま", "ma"},   {U"み", "mi"},  {U"む", "mu"},  {U"め", "me"},  {U"も", "mo"},
        {U"や", "ya"},   {U"ゆ", "yu"},  {U"よ", "yo"},
        {U"ら", "ra"},   {U"り", "ri"},  {U"る", "ru"},  {U"れ", "re"},  {U"ろ", "ro"},
        {U"わ", "wa"},   {U"ゐ", "wyi"}, {U"ゑ", "wye"}, {U"を", "wo"},
        {U"ゔ", "vu"},
        // Small kana standing alone.
        {U"ぁ", "xa"},   {U"ぃ", "xi"},  {U"ぅ", "xu"},  {U"ぇ", "xe"},  {U"ぉ", "xo"},
        {U"ゃ", "xya"},  {U"ゅ", "xyu"}, {U"ょ", "xyo"}, {U"ゎ", "xwa"},
        {U"ゕ", "xka"},  {U"ゖ", "xke"},
    };
    for (const Entry& e : singles) t[e.kana] = e.keys;

    // A kana of the i column with small ゃ ぃ ゅ ぇ ょ: its consonant, y, vowel.
    static const Entry yStems[] = {
        {U"き", "k"}, {U"ぎ", "g"}, {U"に", "n"}, {U"ひ", "h"}, {U"び", "b"},
        {U"ぴ", "p"}, {U"み", "m"}, {U"り", "r"}, {U"ぢ", "d"},
    };
    static const Entry yVowels[] = {
        {U"ゃ", "a"}, {U"ぃ", "i"}, {U"ゅ", "u"}, {U"ぇ", "e"}, {U"ょ", "o"}};
    for (const Entry& stem : yStems) {
      for (const Entry& v : yVowels) {
        t[std::u32string(stem.kana) + v.kana] = std::string(stem.keys) + "y" + v.keys;
      }
    }
    static const Entry pairs[] = {
        {U"しゃ", "sha"}, {U"しゅ", "shu"}, {U"しょ", "sho"}, {U"しぇ", "she"}, {U"しぃ", "syi"},
        {U"じゃ", "ja"},  {U"じゅ", "ju"},  {U"じょ", "jo"},  {U"じぇ", "je"},  {U"じぃ", "jyi"},
        {U"ちゃ", "cha"}, {U"ちゅ", "chu"}, {U"ちょ", "cho"}, {U"ちぇ", "che"}, {U"ちぃ", "cyi"},
        {U"ゔぁ", "va"},  {U"ゔぃ", "vi"},  {U"ゔぇ", "ve"},  {U"ゔぉ", "vo"},
        {U"ゔゃ", "vya"}, {U"ゔゅ", "vyu"}, {U"ゔょ", "vyo"},
        {U"ふぁ", "fa"},  {U"ふぃ", "fi"},  {U"ふぇ", "fe"},  {U"ふぉ", "fo"},
        {U"ふゃ", "fya"}, {U"ふゅ", "fyu"}, {U"ふょ", "fyo"},
        {U"てぃ", "thi"}, {U"てぇ", "the"}, {U"てゃ", "tha"}, {U"てゅ", "thu"}, {U"てょ", "tho"},
        {U"でぃ", "dhi"}, {U"でぇ", "dhe"}, {U"でゃ", "dha"}, {U"でゅ", "dhu"}, {U"でょ", "dho"},
        {U"とぁ", "twa"}, {U"とぃ", "twi"}, {U"とぅ", "twu"}, {U"とぇ", "twe"}, {U"とぉ", "two"},
        {U"どぁ", "dwa"}, {U"どぃ", "dwi"}, {U"どぅ", "dwu"}, {U"どぇ", "dwe"}, {U"どぉ", "dwo"},
        {U"うぁ", "wha"}, {U"うぃ", "wi"},  {U"うぇ", "we"},  {U"うぉ", "who"},
        {U"くぁ", "kwa"}, {U"くぃ", "qi"},  {U"くぅ", "kwu"}, {U"くぇ", "qe"},  {U"くぉ", "qo"},
        {U"ぐぁ", "gwa"}, {U"ぐぃ", "gwi"}, {U"ぐぅ", "gwu"}, {U"ぐぇ", "gwe"}, {U"ぐぉ", "gwo"},
        {U"すぁ", "swa"}, {U"すぃ", "swi"}, {U"すぅ", "swu"}, {U"すぇ", "swe"}, {U"すぉ", "swo"},
        {U"つぁ", "tsa"}, {U"つぃ", "tsi"}, {U"つぇ", "tse"}, {U"つぉ", "tso"},
        {U"いぇ", "ye"},
    };
    for (const Entry& e : pairs) t[e.kana] = e.keys;
    return t;
  }();
  return table;
}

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
char32_t ToHiragana(char32_t c) { return (c >= 0x30A1 && c <= 0x30F6) ? c - 0x60 : c; }

struct Unit {
  char32_t c;         // normalised: hiragana where there is one
  char32_t original;  // as written, for messages
};

// Half-width katakana become full-width, separate voicing marks join their
// kana, katakana become hiragana.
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
      units.back().c = ToHiragana(*marked);
      continue;
    }
    units.push_back({ToHiragana(n), c});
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
bool IsDoublable(char c) { return std::string_view("bcdfghjklmpqrstvwyz").find(c) != std::string_view::npos; }

}  // namespace

RomajiResult ReadingToRomaji(std::u32string_view reading) {
  RomajiResult result;
  if (reading.empty()) {
    result.error = "the reading is empty";
    return result;
  }
  auto units = Normalise(reading, result.error);
  if (!units) return result;

  const auto& table = KanaTable();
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
        auto pair = table.find(std::u32string{c, (*units)[i + 1].c});
        if (pair != table.end()) {
          tokens.push_back({Kind::Keys, pair->second});
          ++i;
          continue;
        }
      }
      auto single = table.find(std::u32string(1, c));
      if (single == table.end()) {
        result.error = NameChar((*units)[i].original) + " has no romaji";
        // ワ゛ and its row: no input method types them.
        if (c >= U'ヷ' && c <= U'ヺ') {
          result.error += " an input method types; write ";
          result.error += EncodeUtf8(std::u32string{U'ヴ', U"ァィェォ"[c - U'ヷ']});
          result.error += " for its sound";
        }
        return result;
      }
      tokens.push_back({Kind::Keys, single->second});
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
  bool beforeSmallTsu = false;
  for (auto it = tokens.rbegin(); it != tokens.rend(); ++it) {
    if (it->kind == Kind::SmallTsu) {
      // Doubling the next consonant; before a vowel, n, x, a sign or the end
      // of the reading a doubled letter would not make っ. Nor would a w
      // before a っ that is a doubled w: an input method reads www as a w
      // and a っ.
      const bool doubles = !following.empty() && IsDoublable(following[0]) &&
                           !(following[0] == 'w' && beforeSmallTsu);
      it->keys = doubles ? std::string(1, following[0]) : "xtu";
    } else if (it->kind == Kind::N) {
      // A single n makes ん only before a consonant other than n and y.
      bool single = !following.empty() && following[0] != 'n' && following[0] != 'y' &&
                    (IsDoublable(following[0]) || following[0] == 'x');
      it->keys = single ? "n" : "nn";
    }
    following = it->keys;
    beforeSmallTsu = it->kind == Kind::SmallTsu;
  }
  for (const Token& t : tokens) result.romaji += t.keys;
  return result;
}

}  // namespace tavrin::bank
