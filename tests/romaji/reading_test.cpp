// Free romaji: romaji lines read back into kana units the way the input method
// converts them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "device/utf8.h"
#include "romaji/matcher.h"
#include "romaji/reading.h"
#include "support/text.h"

namespace tavrin {
namespace {

using test::Wide;

// UTF-8 with a space shown as _.
std::string Utf8(const std::u32string& text) {
  std::string out = ToUtf8(text);
  std::replace(out.begin(), out.end(), ' ', '_');
  return out;
}

// The units as "kana:keys" separated by spaces, kana in UTF-8, a space as _;
// a unit that reads two ways as "kana|other:keys".
std::string Listing(const std::vector<RomajiUnit>& units) {
  std::string out;
  for (const RomajiUnit& u : units) {
    if (!out.empty()) out += ' ';
    out += Utf8(u.kana);
    if (!u.otherKana.empty()) {
      out += '|';
      out += Utf8(u.otherKana);
    }
    out += ':';
    for (char c : u.spelling) out += c == ' ' ? '_' : c;
  }
  return out;
}

struct ReadCase {
  const char* name;
  const char* line;
  const char* units;  // as Listing writes them
};

class ReadsBack : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsBack, IntoKanaUnits) {
  const ReadCase& c = GetParam();
  RomajiReading r = ReadRomajiLine(Wide(c.line));
  EXPECT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(Listing(r.units), c.units);
  // The matcher takes the line as it stands and shows it before the first key.
  auto m = RomajiMatcher::ForUnits(r.units);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Rest(), Wide(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ReadsBack,
    ::testing::Values(
        ReadCase{"SingleNBeforeAConsonant", "kanji", "か:ka ん:n じ:ji"},
        ReadCase{"NnThenNi", "konnnichiha", "こ:ko ん:nn に:ni ち:chi は:ha"},
        ReadCase{"NApostropheThenAVowel", "kan'i", "か:ka ん:n' い:i"},
        // Lines written by hand: a single n where nothing else can follow it,
        // and the two readings of n before the n and y rows.
        ReadCase{"SingleNAtTheEnd", "nihon", "に:ni ほ:ho ん:n"},
        ReadCase{"SingleNBeforeASpaceAndASign", "hon desu, hon-", "ほ:ho ん:n _:_ で:de す:su 、:, _:_ ほ:ho ん:n ー:-"},
        ReadCase{"NnThenAVowel", "konnichiha", "こ:ko んい|んに:nni ち:chi は:ha"},
        ReadCase{"NnThenYi", "kannyi", "か:ka んい|んにぃ:nnyi"},
        ReadCase{"NThenYa", "honya", "ほ:ho にゃ|んや:nya"},
        ReadCase{"NnThenYa", "honnya", "ほ:ho んや|んにゃ:nnya"},
        ReadCase{"NnThenNya", "konnnya", "こ:ko ん:nn にゃ|んや:nya"},
        // No word begins with ん.
        ReadCase{"NyaBeginningAWord", "nyuusu nyuu", "にゅ:nyu う:u す:su _:_ にゅ:nyu う:u"},
        ReadCase{"OtherSpellingsOfN", "kan'ji xn", "か:ka ん:n' じ:ji _:_ ん:xn"},
        ReadCase{"SingleNBeforeW", "hanwa", "は:ha ん:n わ:wa"},
        ReadCase{"DoubledConsonant", "gakkou", "が:ga っ:k こ:ko う:u"},
        ReadCase{"DoubledCBeforeCha", "macchano aisu", "ま:ma っ:c ちゃ:cha の:no _:_ あ:a い:i す:su"},
        ReadCase{"SmallTsuSpelled", "axtu ltsu", "あ:a っ:xtu _:_ っ:ltsu"},
        ReadCase{"DoubledX", "xxa", "っ:x ぁ:xa"},
        ReadCase{"SplitPairJoined", "shixya kilyo", "しゃ:shixya _:_ きょ:kilyo"},
        ReadCase{"PairsInOneSpelling", "thi dhu fyu ye wi", "てぃ:thi _:_ でゅ:dhu _:_ ふゅ:fyu _:_ いぇ:ye _:_ うぃ:wi"},
        ReadCase{"CiAndLaAsTheInputMethodReadsThem", "cila", "し:ci ぁ:la"},
        ReadCase{"LongVowelAndSigns", "ra-menn, [a].", "ら:ra ー:- め:me ん:nn 、:, _:_ 「:[ あ:a 」:] 。:."},
        ReadCase{"LettersThatFormNoKana", "jr yamanotesenn", "j:j r:r _:_ や:ya ま:ma の:no て:te せ:se ん:nn"},
        ReadCase{"DigitsAndSigns", "c++ 30!?", "c:c +:+ +:+ _:_ 3:3 0:0 !:! ?:?"},
        ReadCase{"DoubledBeforeALetterAlone", "kk", "っ:k k:k"},
        ReadCase{"SignsOfZ", "z.z/", "…:z. ・:z/"},
        ReadCase{"VuPairs", "vaiorinn", "ゔぁ:va い:i お:o り:ri ん:nn"}),
    [](const auto& p) { return std::string(p.param.name); });

struct RefusedCase {
  const char* name;
  std::u32string line;
  const char* failure;  // a part of the reason
};

class CannotBeReadBack : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(CannotBeReadBack, AndSaysWhy) {
  const RefusedCase& c = GetParam();
  RomajiReading r = ReadRomajiLine(c.line);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
  EXPECT_FALSE(RomajiMatcher::ForLine(c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CannotBeReadBack,
    ::testing::Values(
        RefusedCase{"Empty", U"", "empty"},
        RefusedCase{"SingleNBeforeYAlone", U"hony", "the single n at column 3 comes before 'y'"},
        RefusedCase{"NotAKey", U"kaな", "column 3 holds U+306A"},
        RefusedCase{"LettersRunningIntoASpelling", U"sky", "'k' at column 2 and 'y' after it"},
        RefusedCase{"WwwIsNoDoubleSmallTsu", U"wwwa", "'w' at column 1"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Readings, OfALineThatReadsTwoWays) {
  const RomajiReading r = ReadRomajiLine(U"konnichiha honya");
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(KanaOf(r.units), U"こんいちは ほにゃ");  // the input method's
  for (std::u32string_view kana : {U"こんいちは ほにゃ", U"こんにちは ほにゃ", U"こんいちは ほんや", U"こんにちは ほんや"}) {
    EXPECT_TRUE(IsReadingOf(r.units, kana)) << Utf8(std::u32string(kana));
  }
  for (std::u32string_view kana : {U"こんにちは ほん", U"こんにちは ほんやや", U"こんに"}) {
    EXPECT_FALSE(IsReadingOf(r.units, kana)) << Utf8(std::u32string(kana));
  }
  // Readings of different lengths: んや and んにゃ.
  const RomajiReading longer = ReadRomajiLine(U"honnya");
  EXPECT_TRUE(IsReadingOf(longer.units, U"ほんにゃ"));
  EXPECT_TRUE(IsReadingOf(longer.units, U"ほんや"));
  EXPECT_TRUE(IsReadingOf(longer.units, U"ほんにゃあ", false));
  EXPECT_FALSE(IsReadingOf(longer.units, U"ほんに", false));
}

TEST(KanaUnits, SplitsAsTheLineIsRead) {
  EXPECT_EQ(Listing(KanaUnits(U"きゃっかん ー!")), "きゃ: っ: か: ん: _: ー: !:");
  EXPECT_EQ(KanaOf(KanaUnits(U"しゃしん")), U"しゃしん");
}

}  // namespace
}  // namespace tavrin
