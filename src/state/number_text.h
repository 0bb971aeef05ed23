#pragma once
// The texts of numbers the game shows: the speed and accuracy, counts in
// decimal or in a fixed number of digits, and the elapsed typing time.

#include <cstdint>
#include <string>

namespace tavrin {

// Speed is shown with one decimal and accuracy with two, without a leading
// zero before the point: 0.5 gives ".5", 66.67 gives "66.67".
inline constexpr int kSpeedDecimals = 1;
inline constexpr int kAccuracyDecimals = 2;
std::u32string SpeedTextOf(float speed);
std::u32string AccuracyTextOf(float accuracy);

// n in decimal: its digits, no leading zeros or spaces ("-" only if negative).
void AppendDecimal(std::u32string& out, long long n);
// n in k digits: the last k characters of k-1 zeros followed by n in decimal,
// so 7 in 4 digits is 0007 and 12345 in 4 digits is 2345.
void AppendDigits(std::u32string& out, long long n, int k);

// "経過時間 " and the typing time as minutes, seconds and milliseconds
// (02:03.456); hours are not shown.
void AppendElapsedText(std::u32string& out, std::uint32_t typingMs);
std::u32string ElapsedTextOf(std::uint32_t typingMs);

}  // namespace tavrin
