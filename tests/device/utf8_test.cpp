// The one UTF-8 decoder, strict (tavrin-bank's sources) and lenient (typed
// text, test scripts), and the encoder it mirrors.

#include "device/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

// The lenient and the strict result of one byte string.
struct Case {
  const char* name;
  std::string bytes;
  std::u32string lenient;  // what FromUtf8 gives
  // The offset is that of the lead byte of the failing sequence: "\xE3\x81z" fails at 0 although
  // the z comes at 2.
  long badOffset;          // where DecodeUtf8 stops; -1 when the bytes are UTF-8
};

TEST(Utf8, DecodesWhatIsUtf8AndRefusesOrReplacesWhatIsNot) {
  // A prefix that is valid so far but cut short becomes one U+FFFD. A lead byte whose next byte
  // can never follow it (C0; E0 then 80; ED then A0; F4 then 90) is replaced alone, and each byte
  // after it then becomes a replacement of its own.
  const std::vector<Case> cases = {
      {"ASCII", "ka", U"ka", -1},
      {"two, three and four bytes", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", U"éあ😀", -1},
      {"the ends of each length", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       U"\x7F\x80\x7FF\x800\xFFFF\x10000\x10FFFF", -1},
      {"empty", "", U"", -1},
      {"a cut sequence, then a letter", "\xE3\x81z", U"\xFFFDz", 0},
      {"a cut sequence at the end", "a\xF0\x9F\x98", U"a\xFFFD", 1},
      {"a stray continuation byte", "a\x81" "b", U"a\xFFFD" U"b", 1},
      {"an overlong two-byte form", "\xC0\xAF", U"\xFFFD\xFFFD", 0},
      {"an overlong three-byte form", "\xE0\x80\xAF", U"\xFFFD\xFFFD\xFFFD", 0},
      {"a surrogate", "\xED\xA0\x80", U"\xFFFD\xFFFD\xFFFD", 0},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD", 0},
      {"no lead byte above F4", "x\xF5\x80", U"x\xFFFD\xFFFD", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), c.lenient) << c.name;
    // Preset to a value no case uses, so a failure shows whether DecodeUtf8 wrote the offset.
    std::size_t bad = 12345;
    const auto strict = DecodeUtf8(c.bytes, &bad);
    if (c.badOffset < 0) {
      ASSERT_TRUE(strict.has_value()) << c.name;
      EXPECT_EQ(*strict, c.lenient) << c.name;
      // Only valid input must survive encoding back byte for byte.
      EXPECT_EQ(ToUtf8(*strict), c.bytes) << c.name << ": encoded back";
    } else {
      EXPECT_FALSE(strict.has_value()) << c.name;
      EXPECT_EQ(bad, static_cast<std::size_t>(c.badOffset)) << c.name;
    }
  }
}

}  // namespace
}  // namespace tavrin
