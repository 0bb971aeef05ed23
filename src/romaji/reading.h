#pragma once
// Free romaji: a question's romaji line read back into kana, the way a
// Japanese input method converts the keys, so that the player may type each
// kana in any spelling the input method takes.
//
// The line is read from the left, always taking the longest spelling that
// starts there, as the input method does. So ふ comes from hu or fu, ん from nn,
// n', xn, or a single n before a consonant other than n and y; っ from a doubled
// consonant (kk, tt, but never nn, which is ん), xtu or ltu; きゃ from kya or
// kixya. A character that begins no spelling (a space, a digit, a sign, a
// letter such as the j of "jr") stays a unit of its own, typed as it is.
//
// What a line means is what the input method makes of it: "kanji" is かんじ,
// "konnichiha" is こんいちは (nn is ん, and the i that follows is い), and
// "konnnichiha" is こんにちは. The game takes a single n for ん only where the
// next kana is typed with a consonant other than n and y, so a line with a
// single n at its end or before anything else ("hon", "hon desu", "hon-")
// cannot be read back as it is written, and is played in the standard
// judgement. So is a line whose keys would not be read one spelling at a time
// as written (a letter that forms no kana followed by one that starts a
// spelling with it, as in "sky"), or that holds a character other than
// printable ASCII.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// One kana unit of a reading: a kana, a kana with the small kana it joins
// (きゃ, てぃ, ふぁ), a sign the input method makes (ー 、 。 「 」), or a
// character typed as it is.
struct RomajiUnit {
  std::u32string kana;   // hiragana (ヵ ヶ stay katakana), the sign, or the character itself
  std::string spelling;  // the line's keys for it; empty for a unit made from kana
};

struct RomajiReading {
  std::vector<RomajiUnit> units;  // the line as read, also when it cannot be played
  std::string failure;            // why free romaji cannot play the line; empty when it can
  bool ok() const { return failure.empty(); }
};

RomajiReading ReadRomajiLine(std::u32string_view line);

// The kana of a reading, one string.
std::u32string KanaOf(const std::vector<RomajiUnit>& units);

// Units for a reading given as kana (hiragana, the signs of the table, and
// printable ASCII typed as it is), split as ReadRomajiLine splits a line; no
// spellings, so the matcher chooses the shown ones.
std::vector<RomajiUnit> KanaUnits(std::u32string_view kana);

}  // namespace tavrin
