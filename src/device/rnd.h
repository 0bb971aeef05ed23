#pragma once
// How every backend makes Device::Rnd's numbers from a 32-bit draw of its
// generator: the top 24 bits as a single-precision number in [0, 1), so every
// value is a multiple of 2^-24, each equally likely, and 1 is never reached
// (all 32 bits would round up to it).

#include <cstdint>

namespace tavrin {

constexpr float RndFromBits(std::uint32_t bits) {
  return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

}  // namespace tavrin
