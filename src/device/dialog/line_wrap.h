#pragma once
// Breaking a text into lines no wider than a given width, for the message
// boxes the game draws itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// The pen advance of a character, in pixels, at the size the text is drawn in.
using AdvanceOf = std::function<int(char32_t)>;

// The sum of the characters' advances.
int TextWidth(std::u32string_view text, const AdvanceOf& advance);

// Whether a line may break before and after this character with no space
// there: Japanese (kana, kanji, full-width forms) and the other scripts that
// are written without spaces.
bool BreaksAnywhere(char32_t c);

// The text as lines no wider than `width`. A line break ("\n" or "\r\n")
// always ends a line, so an empty line stays; Japanese text breaks between
// any two characters, other text at its spaces, which the break swallows; a
// word wider than a line is cut where it would overflow. A line holds at least
// one character however narrow the width. Tabs count as spaces, other
// control characters are left out.
std::vector<std::u32string> WrapText(std::u32string_view text, int width, const AdvanceOf& advance);

// The text cut to fit `width`, ending in an ellipsis when anything was cut.
std::u32string CutToWidth(std::u32string_view text, int width, const AdvanceOf& advance);

}  // namespace tavrin
