#include "state/number_text.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// n in decimal into `text`, from its start; returns the length.
int DecimalInto(long long n, char32_t (&text)[20]) {
  char32_t reversed[20];
  int count = 0;
  unsigned long long magnitude =
      n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
  do {
    reversed[count++] = static_cast<char32_t>(U'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = 0;
  if (n < 0) text[length++] = U'-';
  while (count > 0) text[length++] = reversed[--count];
  return length;
}

// The digits of n with a point put before the last `decimals` of them, padded
// with zeros to that many; no leading zero before the point.
std::u32string PointedText(long long n, int decimals) {
  char32_t digits[20];
  const int length = DecimalInto(n, digits);
  std::u32string text;
  const int whole = length - decimals;
  if (whole > 0) text.append(digits, static_cast<std::size_t>(whole));
  text += U'.';
  if (whole < 0) text.append(static_cast<std::size_t>(-whole), U'0');
  text.append(digits + std::max(whole, 0), digits + length);
  return text;
}

}  // namespace

std::u32string SpeedTextOf(float speed) {
  return PointedText(std::llround(static_cast<double>(speed) * 10), kSpeedDecimals);
}

std::u32string AccuracyTextOf(float accuracy) {
  return PointedText(std::llround(static_cast<double>(accuracy) * 100), kAccuracyDecimals);
}

void AppendDecimal(std::u32string& out, long long n) {
  char32_t digits[20];
  out.append(digits, static_cast<std::size_t>(DecimalInto(n, digits)));
}

void AppendDigits(std::u32string& out, long long n, int k) {
  // k - 1 zeros in front of the decimal text and the last k characters of
  // that: the decimal padded with zeros to k, or its last k characters.
  char32_t digits[20];
  const int length = DecimalInto(n, digits);
  if (length >= k) {
    out.append(digits + (length - k), digits + length);
  } else {
    out.append(static_cast<std::size_t>(k - length), U'0');
    out.append(digits, digits + length);
  }
}

void AppendElapsedText(std::u32string& out, std::uint32_t ms) {
  // The game worked these terms out in 16 bits and failed from 9 h 7 min of
  // typing on; in 32 bits the display keeps going. Hours are not shown, so
  // the minutes start again from 00 after every hour.
  const std::uint32_t h = ms / 1000 / 60 / 60;
  const std::uint32_t m = ms / 1000 / 60 - 60 * h;
  const std::uint32_t s = ms / 1000 - (3600 * h + 60 * m);
  const std::uint32_t u = ms % 1000;
  out += U"経過時間 ";
  AppendDigits(out, m, 2);
  out += U':';
  AppendDigits(out, s, 2);
  out += U'.';
  AppendDigits(out, u, 3);
}

std::u32string ElapsedTextOf(std::uint32_t typingMs) {
  std::u32string text;
  AppendElapsedText(text, typingMs);
  return text;
}

}  // namespace tavrin
