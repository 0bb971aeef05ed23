// Breaking message box texts into lines, with the box font's widths: 8
// pixels a half-width character, 16 a full-width one.

#include "device/dialog/line_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/utf8.h"

namespace tavrin {
namespace {

// Characters for which BreaksAnywhere holds, and the ellipsis U+2026, are 16 pixels wide; all
// others are 8.
int BoxFontAdvance(char32_t c) { return BreaksAnywhere(c) || c == U'\u2026' ? 16 : 8; }

// Each line is converted to UTF-8, so a failing case prints readable text.
std::vector<std::string> Wrapped(std::u32string_view text, int width) {
  std::vector<std::string> lines;
  for (const std::u32string& line : WrapText(text, width, BoxFontAdvance)) lines.push_back(ToUtf8(line));
  return lines;
}

TEST(WrapText, BreaksWhereTheTextAllowsAndNoLineOverflows) {
  struct Case {
    const char* what;
    std::u32string text;
    int width;
    std::vector<std::string> lines;
  };
  // At 8 pixels a character, "one two" is 56 of 72 and adding " three" would need 104. "abcd"
  // fills 32 exactly, and four full-width characters fill 64. In "日本Windows語" at 64, "Windows"
  // alone takes 56, so it cannot share a line with 日本's 32.
  const Case cases[] = {
      {"fits", U"cannot open", 400, {"cannot open"}},
      {"empty text is one empty line", U"", 400, {""}},
      {"words move whole; the space at the break goes", U"one two three", 72, {"one two", "three"}},
      {"a line may end exactly at the edge", U"abcd efgh", 32, {"abcd", "efgh"}},
      {"spaces after the edge hang and go", U"abcd      efgh", 32, {"abcd", "efgh"}},
      {"a word too long is cut where it overflows", U"go abcdefghij", 32, {"go", "abcd", "efgh", "ij"}},
      {"Japanese breaks between any two characters", U"エラーしちゃいました。", 64,
       {"エラーし", "ちゃいま", "した。"}},
      {"Japanese after an ASCII word breaks with no space", U"abc日本語", 48, {"abc日", "本語"}},
      {"an ASCII word after Japanese breaks with no space", U"日本語abc", 56, {"日本語", "abc"}},
      {"an ASCII word within Japanese stays whole", U"日本Windows語", 64, {"日本", "Windows", "語"}},
      {"line breaks always break and keep empty lines", U"first\n\nthird\n", 400, {"first", "", "third", ""}},
      {"CR LF is one break", U"first\r\nsecond", 400, {"first", "second"}},
      {"an indent stays at the start of a paragraph", U"  indented", 400, {"  indented"}},
      {"spaces inside a line take their room", U"ab    c", 24, {"ab", "c"}},
      {"a tab is a space", U"a\tb", 400, {"a b"}},
      {"narrower than a character: one character a line", U"日本", 4, {"日", "本"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrapped(c.text, c.width), c.lines) << c.what;
  }
}

TEST(WrapText, LosesNoCharacterButSpacesAndOverflowsNoLine) {
  const std::u32string text =
      U"rank.txt: cannot write (No space left on device); the file keeps its earlier rankings "
      U"Windows95/98では日本語パスでは動作しません。ファイルを他の場所に移動してから再度実行してください。";
  auto withoutSpaces = [](std::u32string s) {
    std::erase(s, U' ');
    return ToUtf8(s);
  };
  // The widths include 97, which is not a multiple of 8, and 40, narrower than many words. Every
  // line must fit, and the lines joined with spaces removed must give back the text with spaces
  // removed.
  for (int width : {40, 97, 160, 400}) {
    std::u32string joined;
    for (const std::u32string& line : WrapText(text, width, BoxFontAdvance)) {
      EXPECT_LE(TextWidth(line, BoxFontAdvance), width) << ToUtf8(line);
      joined += line;
    }
    EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << "width " << width;
  }
}

TEST(CutToWidth, EndsInAnEllipsisOnlyWhenSomethingWasCut) {
  // "Tavrin" is 6*8 = 48 and fits whole at 48. At 47, "Tav" (24) plus the 16-pixel ellipsis is 40,
  // while "Tavr…" would be 48. Five full-width characters plus the ellipsis make 96 of 100, and
  // "ab c…" would be 48, over 40.
  EXPECT_EQ(ToUtf8(CutToWidth(U"Tavrin", 48, BoxFontAdvance)), "Tavrin");
  EXPECT_EQ(ToUtf8(CutToWidth(U"Tavrin", 47, BoxFontAdvance)), "Tav…");
  EXPECT_EQ(ToUtf8(CutToWidth(U"作者が予期しないエラー", 100, BoxFontAdvance)), "作者が予期…");
  EXPECT_EQ(ToUtf8(CutToWidth(U"ab cdef", 40, BoxFontAdvance)), "ab…");  // no space before the ellipsis
}

}  // namespace
}  // namespace tavrin
