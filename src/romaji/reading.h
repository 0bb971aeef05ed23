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
// "konnnichiha" is こんにちは. Lines written by hand for the standard
// judgement, which compares letter by letter, spell ん as a single n wherever
// it stands, and the reader takes them at their word as far as the keys allow:
// - a single n at the end of the line or before anything but a letter (a
//   space, a sign) is ん: "hon desu" is ほん です, "nihon" にほん;
// - where nn comes before a vowel, or n before y and a vowel, the line reads
//   two ways, both kept on its unit: "konnichiha" is こんいちは as the input
//   method reads it and こんにちは as the writer meant it; "honya" is ほにゃ
//   and ほんや; "kanni" かんい and かんに.
// A line whose keys cannot be read one spelling at a time as written (a
// single n before y and no vowel, a letter that forms no kana followed by one
// that starts a spelling with it, as in "sky"), or that holds a character
// other than printable ASCII, is played in the standard judgement.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// One kana unit of a reading: a kana, a kana with the small kana it joins
// (きゃ, てぃ, ふぁ), a sign the input method makes (ー 、 。 「 」), or a
// character typed as it is; or, where a line reads two ways, the kana of the
// stretch of the line that does.
struct RomajiUnit {
  std::u32string kana;   // hiragana (ヵ ヶ stay katakana), the sign, or the character itself
  std::string spelling;  // the line's keys for it; empty for a unit made from kana
  // The other reading of the same keys, where a line written by hand may mean
  // ん and a kana of the n row (こんにちは's んに beside んい) or ん and one of
  // the y row (ほんや's んや beside にゃ); empty where the keys read one way.
  std::u32string otherKana = {};
};

struct RomajiReading {
  std::vector<RomajiUnit> units;  // the line as read, also when it cannot be played
  std::string failure;            // why free romaji cannot play the line; empty when it can
  bool ok() const { return failure.empty(); }
};

RomajiReading ReadRomajiLine(std::u32string_view line);

// The kana of a reading, one string: the input method's reading, each unit's
// kana.
std::u32string KanaOf(const std::vector<RomajiUnit>& units);

// Whether kana is one of the readings of units (each unit read as its kana or
// as its other kana), or with `whole` false, begins with one.
bool IsReadingOf(std::span<const RomajiUnit> units, std::u32string_view kana, bool whole = true);

// Units for a reading given as kana (hiragana, the signs of the table, and
// printable ASCII typed as it is), split as ReadRomajiLine splits a line; no
// spellings, so the matcher chooses the shown ones.
std::vector<RomajiUnit> KanaUnits(std::u32string_view kana);

}  // namespace tavrin
