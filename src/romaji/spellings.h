#pragma once
// Free romaji: every spelling a Japanese input method takes for each kana, and
// the rules that join one spelling to the next. The table is written from the
// input method's own romaji table (ci is し, la is ぁ, wi is うぃ), not from
// libraries that read it differently.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// One kana, a kana with its small kana (きゃ, てぃ), or a sign the input method
// makes (ー 、 「), with every spelling of it, the usual one first.
struct KanaSpellings {
  std::u32string_view kana;
  std::array<std::string_view, 4> keys;  // unused places are empty
};

// The whole table. ん typed as a single n and っ typed by doubling are not in
// it: their spellings depend on the spelling after them (SpellingKind).
std::span<const KanaSpellings> SpellingTable();

// The row of a kana, or nothing.
const KanaSpellings* SpellingsOf(std::u32string_view kana);

// The longest table spelling that the keys start with, and its kana.
struct TableMatch {
  std::u32string_view kana;
  std::size_t length = 0;
};
std::optional<TableMatch> LongestSpellingAt(std::string_view keys);

enum class SpellingKind : std::uint8_t {
  Plain,           // a table spelling, or a character typed as it is
  SingleN,         // ん as a lone n, where the input method reads it so
  WrittenSingleN,  // ん as a lone n where a romaji line puts one, also before a non-letter or at the end
  Doubling,        // っ as the first of a doubled consonant
};

// The consonants a doubling makes っ of: every one but n.
bool IsDoublingLetter(char c);

// Whether `next` may be typed right after `spelling` and still be read as a
// spelling of its own, the way the input method reads keys: a single n only
// before a consonant other than n and y, a doubling only before its own
// consonant, and anything else only where the two do not run into a longer
// spelling (a k typed as it is cannot be followed by a: that reads か). An
// empty `next` is the end of the line. A single n that a romaji line writes
// (WrittenSingleN) may also come before anything but a letter, or end the
// line: lines written by hand spell ん so ("hon desu", "nihon").
bool MayFollow(std::string_view spelling, SpellingKind kind, std::string_view next);

// The keys of っ and of ん where a reading is spelt for the player (tavrin-bank
// writes lines so), before the keys `next` (empty at the end): っ doubles the
// next consonant where the input method reads that as っ, else xtu; ん is a
// single n where the input method reads that as ん, else nn.
std::string SmallTsuKeysBefore(std::string_view next);
std::string SyllabicNKeysBefore(std::string_view next);

}  // namespace tavrin
