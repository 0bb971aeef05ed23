#pragma once
// Texts a test writes in ASCII, as the game holds them: one code point a
// character.

#include <string>
#include <string_view>

namespace tavrin::test {

inline std::u32string Wide(std::string_view ascii) { return std::u32string(ascii.begin(), ascii.end()); }

}  // namespace tavrin::test
