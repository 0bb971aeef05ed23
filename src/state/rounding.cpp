#include "state/rounding.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>

#include "state/game_failure.h"

namespace tavrin {

namespace {

// q written with exactly `decimals` decimals, a half going away from zero. The
// number is first taken to 15 significant decimal digits, so 0.285 counts as
// the half it reads as.
double RoundDecimalHalfAway(double q, int decimals) {
  if (q == 0 || !std::isfinite(q)) return 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(q));
  std::string digits;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  const int kept = exponent + 1 + decimals;  // digits down to 10^-decimals
  if (kept > 17) return q;                   // far beyond any score; nothing to round
  long long n = 0;
  if (kept >= 0) {
    for (int i = 0; i < kept && i < static_cast<int>(digits.size()); ++i) n = n * 10 + (digits[i] - '0');
    for (int i = static_cast<int>(digits.size()); i < kept; ++i) n *= 10;
    if (kept < static_cast<int>(digits.size()) && digits[kept] >= '5') ++n;
  }
  return std::copysign(static_cast<double>(n) / std::pow(10.0, decimals), q);
}

}  // namespace

int RoundHalfEven(double value) {
  if (!std::isfinite(value) || value < INT_MIN - 0.5 || value > INT_MAX + 0.5) {
    throw GameFailure("position " + std::to_string(value) + " is not a pixel");
  }
  // By hand rather than through the floating-point rounding mode, which
  // nothing here should depend on. value - floor(value) is exact.
  double whole = std::floor(value);
  const double part = value - whole;
  if (part > 0.5 || (part == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < INT_MIN || whole > INT_MAX) {
    throw GameFailure("position " + std::to_string(value) + " is not a pixel");
  }
  return static_cast<int>(whole);
}

// Kept on purpose [score-rounding]: halves away from zero, through a text of
// two decimals read to 15 significant digits, unlike the positions.
float Rud(float original, int place) {
  const std::int32_t power = static_cast<std::int32_t>(std::lround(std::pow(10.0, place + 3)));
  const double q = static_cast<double>(original) / power;
  return static_cast<float>(power * RoundDecimalHalfAway(q, 2));
}

}  // namespace tavrin
