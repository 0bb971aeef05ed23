// The texts of numbers the game shows: speed and accuracy, the elapsed time,
// and counts in decimal or in a fixed number of digits.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "device/utf8.h"
#include "state/number_text.h"

namespace tavrin {
namespace {

TEST(ScoreTexts, HaveNoLeadingZero) {
  struct Case {
    float value;
    const char32_t* speed;
    const char32_t* accuracy;
  };
  // Speed keeps one decimal and accuracy two, with no zero before the point. 0.09 rounds to ".1"
  // as a speed but stays ".09" as an accuracy.
  for (const Case& c : std::vector<Case>{{0.0f, U".0", U".00"},
                                         {0.5f, U".5", U".50"},
                                         {0.1f, U".1", U".10"},
                                         {0.09f, U".1", U".09"},
                                         {1.0f, U"1.0", U"1.00"},
                                         {66.67f, U"66.7", U"66.67"},
                                         {100.0f, U"100.0", U"100.00"},
                                         {123.4f, U"123.4", U"123.40"}}) {
    EXPECT_EQ(SpeedTextOf(c.value), c.speed) << c.value;
    EXPECT_EQ(AccuracyTextOf(c.value), c.accuracy) << c.value;
  }
}

struct ElapsedCase {
  std::uint32_t ms;
  const char* shown;  // after "経過時間 "
};

class ElapsedText : public testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedText, ShowsMinutesSecondsAndMilliseconds) {
  // ElapsedTextOf returns a UTF-32 text, which is converted here so it can be compared with a
  // plain string literal.
  EXPECT_EQ(ToUtf8(ElapsedTextOf(GetParam().ms)), std::string("経過時間 ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElapsedText,
    testing::Values(ElapsedCase{0, "00:00.000"}, ElapsedCase{999, "00:00.999"},
                    ElapsedCase{1000, "00:01.000"}, ElapsedCase{59'999, "00:59.999"},
                    ElapsedCase{60'000, "01:00.000"}, ElapsedCase{3'599'999, "59:59.999"},
                    // Hours are not shown: the minutes start again after an hour.
                    ElapsedCase{3'600'000, "00:00.000"}, ElapsedCase{3'723'456, "02:03.456"},
                    // From 9 h 7 min the game's 16-bit terms overflowed; the text goes on.
                    ElapsedCase{9 * 3'600'000 + 6 * 60'000 + 59'999, "06:59.999"},
                    ElapsedCase{9 * 3'600'000 + 7 * 60'000, "07:00.000"},
                    ElapsedCase{9 * 3'600'000 + 7 * 60'000 + 1'234, "07:01.234"},
                    ElapsedCase{100 * 3'600'000u + 59 * 60'000 + 5'007, "59:05.007"},
                    ElapsedCase{std::numeric_limits<std::uint32_t>::max(), "02:47.295"}));

struct DigitsCase {
  long long n;
  int k;
  const char* shown;
};

class InDigits : public testing::TestWithParam<DigitsCase> {};

// The digits are appended after the existing text. Only the last k characters of the zero-padded
// number are kept, so 12,345 with k = 4 gives "2345" and 10,000 gives "0000".
TEST_P(InDigits, KeepsTheLastKCharactersOfZerosAndTheNumber) {
  std::u32string text = U"正タイプ ";
  AppendDigits(text, GetParam().n, GetParam().k);
  EXPECT_EQ(ToUtf8(text), std::string("正タイプ ") + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, InDigits,
                         testing::Values(DigitsCase{7, 4, "0007"}, DigitsCase{0, 4, "0000"},
                                         DigitsCase{42, 4, "0042"}, DigitsCase{9999, 4, "9999"},
                                         DigitsCase{10'000, 4, "0000"},
                                         DigitsCase{12'345, 4, "2345"},
                                         DigitsCase{2'147'483'647, 4, "3647"},
                                         DigitsCase{5, 2, "05"}, DigitsCase{59, 2, "59"},
                                         DigitsCase{7, 3, "007"}, DigitsCase{456, 3, "456"},
                                         DigitsCase{3, 1, "3"}));

// The number is appended at its natural width, from "0" up to the largest 32-bit signed value.
TEST(InDecimal, HasNoLeadingZerosOrSpaces) {
  for (auto [n, shown] : {std::pair{0LL, "0"}, {7LL, "7"}, {120LL, "120"},
                          {2'147'483'647LL, "2147483647"}}) {
    std::u32string text = U"問題番号";
    AppendDecimal(text, n);
    EXPECT_EQ(ToUtf8(text), std::string("問題番号") + shown);
  }
}

}  // namespace
}  // namespace tavrin
