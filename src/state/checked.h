#pragma once
// Byte and 16-bit fields of the game never wrap. A value that would not fit
// is a failure, which ends the program through the general failure dialog.

#include <cstdint>
#include <limits>
#include <string>

#include "state/game_failure.h"

namespace tavrin {

template <typename T>
class Checked {
 public:
  constexpr Checked() = default;
  constexpr Checked(long long v) : value_(Fit(v)) {}  // NOLINT: reads like the plain field
  constexpr Checked& operator=(long long v) {
    value_ = Fit(v);
    return *this;
  }
  constexpr operator int() const { return value_; }  // NOLINT
  constexpr Checked& operator+=(long long d) { return *this = static_cast<long long>(value_) + d; }
  constexpr Checked& operator-=(long long d) { return *this = static_cast<long long>(value_) - d; }

 private:
  static constexpr T Fit(long long v) {
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
      throw GameFailure("value " + std::to_string(v) + " does not fit its field");
    }
    return static_cast<T>(v);
  }
  T value_ = 0;
};

using Byte = Checked<std::uint8_t>;
using Int16 = Checked<std::int16_t>;

// Flags are 16-bit: -1 for true, 0 for false.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;

}  // namespace tavrin
