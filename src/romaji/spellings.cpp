/*
 * Holds the input method's kana-to-spellings table and answers questions about it: which row a
 * kana has, which spelling the keys begin with, and whether one spelling may stand before the
 * next. TheLookups builds every index from kTable on first use, and all the public functions read
 * only those indexes. The views it stores point into kTable, so they live as long as the program.
 * MayFollow's rules for ん and っ rest on the set of spelling starts, and SmallTsuKeysBefore and
 * SyllabicNKeysBefore reuse them to pick the keys shown for those two kana.
 */
#include "romaji/spellings.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tavrin {
namespace {

// Written from the input method's romaji table, by kana. The first spelling of
// a row is the one the game shows when it has to choose a spelling itself.
// One addition: yi for い, which other input methods take, so that っい can be
// typed yyi.
constexpr KanaSpellings kTable[] = {
    {U"あ", {"a"}},  {U"い", {"i", "yi"}},  {U"う", {"u", "wu", "whu"}},  {U"え", {"e"}},  {U"お", {"o"}},
    {U"か", {"ka", "ca"}},  {U"き", {"ki"}},  {U"く", {"ku", "cu", "qu"}},  {U"け", {"ke"}},  {U"こ", {"ko", "co"}},
    {U"が", {"ga"}},  {U"ぎ", {"gi"}},  {U"ぐ", {"gu"}},  {U"げ", {"ge"}},  {U"ご", {"go"}},
    {U"さ", {"sa"}},  {U"し", {"shi", "si", "ci"}},  {U"す", {"su"}},  {U"せ", {"se", "ce"}},  {U"そ", {"so"}},
    {U"ざ", {"za"}},  {U"じ", {"ji", "zi"}},  {U"ず", {"zu"}},  {U"ぜ", {"ze"}},  {U"ぞ", {"zo"}},
    {U"た", {"ta"}},  {U"ち", {"chi", "ti"}},  {U"つ", {"tsu", "tu"}},  {U"て", {"te"}},  {U"と", {"to"}},
    {U"だ", {"da"}},  {U"ぢ", {"di"}},  {U"づ", {"du"}},  {U"で", {"de"}},  {U"ど", {"do"}},
    {U"な", {"na"}},  {U"に", {"ni"}},  {U"ぬ", {"nu"}},  {U"ね", {"ne"}},  {U"の", {"no"}},
    {U"は", {"ha"}},  {U"ひ", {"hi"}},  {U"ふ", {"hu", "fu"}},  {U"へ", {"he"}},  {U"ほ", {"ho"}},
    {U"ば", {"ba"}},  {U"び", {"bi"}},  {U"ぶ", {"bu"}},  {U"べ", {"be"}},  {U"ぼ", {"bo"}},
    {U"ぱ", {"pa"}},  {U"ぴ", {"pi"}},  {U"ぷ", {"pu"}},  {U"ぺ", {"pe"}},  {U"ぽ", {"po"}},
    {U"ま", {"ma"}},  {U"み", {"mi"}},  {U"む", {"mu"}},  {U"め", {"me"}},  {U"も", {"mo"}},
    {U"や", {"ya"}},  {U"ゆ", {"yu"}},  {U"よ", {"yo"}},
    {U"ら", {"ra"}},  {U"り", {"ri"}},  {U"る", {"ru"}},  {U"れ", {"re"}},  {U"ろ", {"ro"}},
    {U"わ", {"wa"}},  {U"ゐ", {"wyi"}},  {U"ゑ", {"wye"}},  {U"を", {"wo"}},
    {U"ん", {"nn", "n'", "xn"}},
    {U"ゔ", {"vu"}},

    // Small kana standing alone.
    {U"ぁ", {"xa", "la"}},  {U"ぃ", {"xi", "li", "xyi", "lyi"}},  {U"ぅ", {"xu", "lu"}},
    {U"ぇ", {"xe", "le", "xye", "lye"}},  {U"ぉ", {"xo", "lo"}},
    {U"ゃ", {"xya", "lya"}},  {U"ゅ", {"xyu", "lyu"}},  {U"ょ", {"xyo", "lyo"}},
    {U"ゎ", {"xwa", "lwa"}},  {U"っ", {"xtu", "ltu", "xtsu", "ltsu"}},
    {U"ヵ", {"xka", "lka"}},  {U"ヶ", {"xke", "lke"}},

    // A kana with its small kana, in one spelling.
    {U"きゃ", {"kya"}},  {U"きぃ", {"kyi"}},  {U"きゅ", {"kyu"}},  {U"きぇ", {"kye"}},  {U"きょ", {"kyo"}},
    {U"ぎゃ", {"gya"}},  {U"ぎぃ", {"gyi"}},  {U"ぎゅ", {"gyu"}},  {U"ぎぇ", {"gye"}},  {U"ぎょ", {"gyo"}},
    {U"しゃ", {"sha", "sya"}},  {U"しぃ", {"syi"}},  {U"しゅ", {"shu", "syu"}},
    {U"しぇ", {"she", "sye"}},  {U"しょ", {"sho", "syo"}},
    {U"じゃ", {"ja", "zya", "jya"}},  {U"じぃ", {"zyi", "jyi"}},  {U"じゅ", {"ju", "zyu", "jyu"}},
    {U"じぇ", {"je", "zye", "jye"}},  {U"じょ", {"jo", "zyo", "jyo"}},
    {U"ちゃ", {"cha", "tya", "cya"}},  {U"ちぃ", {"tyi", "cyi"}},  {U"ちゅ", {"chu", "tyu", "cyu"}},
    {U"ちぇ", {"che", "tye", "cye"}},  {U"ちょ", {"cho", "tyo", "cyo"}},
    {U"ぢゃ", {"dya"}},  {U"ぢぃ", {"dyi"}},  {U"ぢゅ", {"dyu"}},  {U"ぢぇ", {"dye"}},  {U"ぢょ", {"dyo"}},
    {U"にゃ", {"nya"}},  {U"にぃ", {"nyi"}},  {U"にゅ", {"nyu"}},  {U"にぇ", {"nye"}},  {U"にょ", {"nyo"}},
    {U"ひゃ", {"hya"}},  {U"ひぃ", {"hyi"}},  {U"ひゅ", {"hyu"}},  {U"ひぇ", {"hye"}},  {U"ひょ", {"hyo"}},
    {U"びゃ", {"bya"}},  {U"びぃ", {"byi"}},  {U"びゅ", {"byu"}},  {U"びぇ", {"bye"}},  {U"びょ", {"byo"}},
    {U"ぴゃ", {"pya"}},  {U"ぴぃ", {"pyi"}},  {U"ぴゅ", {"pyu"}},  {U"ぴぇ", {"pye"}},  {U"ぴょ", {"pyo"}},
    {U"みゃ", {"mya"}},  {U"みぃ", {"myi"}},  {U"みゅ", {"myu"}},  {U"みぇ", {"mye"}},  {U"みょ", {"myo"}},
    {U"りゃ", {"rya"}},  {U"りぃ", {"ryi"}},  {U"りゅ", {"ryu"}},  {U"りぇ", {"rye"}},  {U"りょ", {"ryo"}},
    {U"つぁ", {"tsa"}},  {U"つぃ", {"tsi"}},  {U"つぇ", {"tse"}},  {U"つぉ", {"tso"}},
    {U"てゃ", {"tha"}},  {U"てぃ", {"thi", "t'i"}},  {U"てゅ", {"thu", "t'yu"}},  {U"てぇ", {"the"}},  {U"てょ", {"tho"}},
    {U"でゃ", {"dha"}},  {U"でぃ", {"dhi", "d'i"}},  {U"でゅ", {"dhu", "d'yu"}},  {U"でぇ", {"dhe"}},  {U"でょ", {"dho"}},
    {U"とぁ", {"twa"}},  {U"とぃ", {"twi"}},  {U"とぅ", {"twu", "t'u"}},  {U"とぇ", {"twe"}},  {U"とぉ", {"two"}},
    {U"どぁ", {"dwa"}},  {U"どぃ", {"dwi"}},  {U"どぅ", {"dwu", "d'u"}},  {U"どぇ", {"dwe"}},  {U"どぉ", {"dwo"}},
    {U"ふぁ", {"fa", "hwa"}},  {U"ふぃ", {"fi", "hwi"}},  {U"ふぇ", {"fe", "hwe"}},  {U"ふぉ", {"fo", "hwo"}},
    {U"ふゃ", {"fya"}},  {U"ふゅ", {"fyu", "hwyu"}},  {U"ふょ", {"fyo"}},
    {U"くぁ", {"kwa", "qa"}},  {U"くぃ", {"qi", "kwi"}},  {U"くぅ", {"kwu"}},  {U"くぇ", {"qe", "kwe"}},  {U"くぉ", {"qo", "kwo"}},
    {U"ぐぁ", {"gwa"}},  {U"ぐぃ", {"gwi"}},  {U"ぐぅ", {"gwu"}},  {U"ぐぇ", {"gwe"}},  {U"ぐぉ", {"gwo"}},
    {U"すぁ", {"swa"}},  {U"すぃ", {"swi"}},  {U"すぅ", {"swu"}},  {U"すぇ", {"swe"}},  {U"すぉ", {"swo"}},
    {U"ずぁ", {"zwa"}},  {U"ずぃ", {"zwi"}},  {U"ずぅ", {"zwu"}},  {U"ずぇ", {"zwe"}},  {U"ずぉ", {"zwo"}},
    {U"うぁ", {"wha"}},  {U"うぃ", {"wi", "whi"}},  {U"うぇ", {"we", "whe"}},  {U"うぉ", {"who"}},
    {U"いぇ", {"ye"}},
    {U"ゔぁ", {"va"}},  {U"ゔぃ", {"vi", "vyi"}},  {U"ゔぇ", {"ve", "vye"}},  {U"ゔぉ", {"vo"}},
    {U"ゔゃ", {"vya"}},  {U"ゔゅ", {"vyu"}},  {U"ゔょ", {"vyo"}},

    // Signs.
    {U"ー", {"-"}},  {U"〜", {"~", "z-"}},  {U"、", {","}},  {U"。", {"."}},
    {U"「", {"["}},  {U"」", {"]"}},  {U"『", {"z["}},  {U"』", {"z]"}},
    {U"・", {"z/"}},  {U"…", {"z."}},  {U"‥", {"z,"}},
    {U"←", {"zh"}},  {U"↓", {"zj"}},  {U"↑", {"zk"}},  {U"→", {"zl"}},
};

// The letters whose doubling reads as っ: every lowercase consonant but n, with y and w included.
constexpr std::string_view kDoublingLetters = "kgsztdhfbpmyrwcjqvlx";

struct Lookups {
  // Keyed by each row's kana exactly, so a pair such as きゃ is found only as a whole.
  std::unordered_map<std::u32string_view, const KanaSpellings*> byKana;
  // Spelling to its kana; emplace leaves the first entry in place if a later row repeats a
  // spelling.
  std::unordered_map<std::string_view, std::u32string_view> bySpelling;
  // Bounds LongestSpellingAt's first try; from the table it is 4 (xtsu, hwyu).
  std::size_t longestSpelling = 0;
  // Every start of a whole spelling the input method reads: the table's, the
  // single n, the doubled consonants, and www (which the input method keeps as
  // a w and a pending ww, for addresses).
  std::unordered_set<std::string> starts;
};

const Lookups& TheLookups() {
  // Built once, on the first call, as an initialised local static; the stored views point into
  // kTable, which has static storage.
  static const Lookups lookups = [] {
    Lookups l;
    auto addStarts = [&l](std::string_view keys) {
      // Every prefix is added: kya adds k, ky and kya, so a partial spelling counts as a start
      // too.
      for (std::size_t n = 1; n <= keys.size(); ++n) l.starts.emplace(keys.substr(0, n));
    };
    for (const KanaSpellings& row : kTable) {
      l.byKana.emplace(row.kana, &row);
      for (std::string_view keys : row.keys) {
        // Unused places of a row's keys array are empty and would add an empty spelling.
        if (keys.empty()) continue;
        l.bySpelling.emplace(keys, row.kana);
        l.longestSpelling = std::max(l.longestSpelling, keys.size());
        addStarts(keys);
      }
    }
    addStarts("n");
    // Adds kk, gg and the rest, so a plain k cannot be followed by another k, which would read as
    // っ.
    for (char c : kDoublingLetters) addStarts(std::string(2, c));
    addStarts("www");
    return l;
  }();
  return lookups;
}

// Lowercase only, and y and w count as consonants; a single n before an uppercase letter is
// therefore not ん.
bool IsConsonant(char c) {
  return c >= 'a' && c <= 'z' && std::string_view("aeiou").find(c) == std::string_view::npos;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::span<const KanaSpellings> SpellingTable() { return kTable; }

// Returns a pointer into kTable, or null when no row has exactly this kana.
const KanaSpellings* SpellingsOf(std::u32string_view kana) {
  const auto& byKana = TheLookups().byKana;
  auto it = byKana.find(kana);
  return it == byKana.end() ? nullptr : it->second;
}

std::optional<TableMatch> LongestSpellingAt(std::string_view keys) {
  const Lookups& l = TheLookups();
  // Tries the longest length first and shortens: for kyot it tries kyot, then kyo, and returns
  // {きょ, 3}. Nothing is returned when not even the first key is a spelling.
  for (std::size_t n = std::min(keys.size(), l.longestSpelling); n > 0; --n) {
    auto it = l.bySpelling.find(keys.substr(0, n));
    if (it != l.bySpelling.end()) return TableMatch{it->second, n};
  }
  return std::nullopt;
}

bool IsDoublingLetter(char c) { return kDoublingLetters.find(c) != std::string_view::npos; }

bool MayFollow(std::string_view spelling, SpellingKind kind, std::string_view next) {
  switch (kind) {
    case SpellingKind::WrittenSingleN:
      // A written single n may end at the end of the line or before a non-letter (a space, a
      // digit, a sign); a letter falls through to the input method's rule.
      if (next.empty() || !IsLetter(next[0])) return true;
      [[fallthrough]];
    case SpellingKind::SingleN:
      // Example: n before ka is ん; before na, ya, a or the end it is not, since nn, ny and a vowel
      // join it.
      return !next.empty() && IsConsonant(next[0]) && next[0] != 'n' && next[0] != 'y';
    case SpellingKind::Doubling:
      // w w w is read as a w followed by a pending ww, never as っっ.
      return !next.empty() && next[0] == spelling[0] && !(next[0] == 'w' && next == "w");
    case SpellingKind::Plain:
      break;
  }
  // The end of the line ends any plain spelling.
  if (next.empty()) return true;
  std::string joined(spelling);
  joined += next[0];
  // The pair runs together when the spelling plus the next first key starts any spelling: k then a
  // gives ka, a start, so false; ka then ki gives kak, no start, so true.
  return !TheLookups().starts.contains(joined);
}

std::string SmallTsuKeysBefore(std::string_view next) {
  // Example: before ta this returns t, giving tta; before a lone w, an empty next or a vowel, it
  // falls back.
  if (!next.empty() && IsDoublingLetter(next[0]) && MayFollow(next.substr(0, 1), SpellingKind::Doubling, next)) {
    return std::string(1, next[0]);
  }
  // The っ row's first key, xtu; the row is in kTable, so the lookup is not null.
  return std::string(SpellingsOf(U"っ")->keys[0]);
}

std::string SyllabicNKeysBefore(std::string_view next) {
  // Before ka this gives n; before a vowel, n, y or the end, it gives the ん row's first key, nn.
  if (MayFollow("n", SpellingKind::SingleN, next)) return "n";
  return std::string(SpellingsOf(U"ん")->keys[0]);
}

}  // namespace tavrin
