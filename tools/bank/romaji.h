#pragma once
// The romaji line of a question, made from its kana reading: the keys a player
// would type into a Japanese input method, spelt so that the game's accepted
// alternatives help (hu takes fu, ji takes zi, sha takes sya).

#include <string>
#include <string_view>

namespace tavrin::bank {

struct RomajiResult {
  std::string romaji;  // printable lower-case ASCII
  std::string error;   // why the reading has no romaji, naming the character
  bool ok() const { return error.empty(); }
};

// Converts a reading of hiragana, katakana (also half-width), the long-vowel
// mark, spaces, and the full-width and half-width ASCII and punctuation an
// input method takes.
RomajiResult ReadingToRomaji(std::u32string_view reading);

}  // namespace tavrin::bank
