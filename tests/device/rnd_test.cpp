// Device::Rnd's numbers as every backend makes them from a 32-bit draw.

#include "device/rnd.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavrin {
namespace {

TEST(RndFromBits, TakesTheTop24BitsAndNeverReachesOne) {
  constexpr float kStep = 1.0f / 16777216.0f;  // 2^-24
  EXPECT_EQ(RndFromBits(0), 0.0f);
  EXPECT_EQ(RndFromBits(0xFF), 0.0f) << "the low 8 bits are dropped";
  EXPECT_EQ(RndFromBits(0x100), kStep);
  EXPECT_EQ(RndFromBits(0x80000000u), 0.5f);
  EXPECT_EQ(RndFromBits(0xFFFFFFFFu), 1.0f - kStep);
  EXPECT_LT(RndFromBits(0xFFFFFFFFu), 1.0f);
}

}  // namespace
}  // namespace tavrin
