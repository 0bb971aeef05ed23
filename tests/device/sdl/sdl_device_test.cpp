// SdlDevice's own part: its random numbers, the message boxes' fallback to
// standard error without a screen, and the release at shut-down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_screen_fixture.h"

namespace tavrin {
namespace {

TEST(SdlDeviceRnd, UniformInUnitIntervalWithTwentyFourBits) {
  SdlDevice dev;
  dev.Randomize();
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const float u = dev.Rnd();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    const float scaled = u * 16777216.0f;
    ASSERT_EQ(scaled, std::floor(scaled)) << "a multiple of 2^-24";
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
  }
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
}

TEST(SdlDeviceMessages, WithoutAScreenBoxesFallBackToStandardError) {
  SdlDevice dev;
  testing::internal::CaptureStderr();
  dev.ReportError("mondai.txt: cannot open");
  dev.ShowWarning("作者が予期しないエラー", "エラーしちゃいました。ごめんなさい。");
  const std::string err = testing::internal::GetCapturedStderr();
  // One line each, with the game's one prefix.
  EXPECT_EQ(err,
            "tavrin: mondai.txt: cannot open\n"
            "tavrin: 作者が予期しないエラー: エラーしちゃいました。ごめんなさい。\n");
}

using test::SdlScreen;

TEST_F(SdlScreen, ShutDownHidesTheWindowAndReleasesEverythingOnce) {
  dev.SetFontSize(12);
  dev.DrawText(0, 0, U"A");
  dev.GiveBackDisplay();
  EXPECT_FALSE(SDL_GetWindowFlags(dev.Window()) & SDL_WINDOW_SHOWN);
  dev.Release();
  EXPECT_EQ(dev.Window(), nullptr);
  EXPECT_EQ(dev.CachedGlyphs(), 0u);
  EXPECT_EQ(dev.GlyphCoverageBytes(), 0u);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  EXPECT_NO_THROW(dev.Release());
}

}  // namespace
}  // namespace tavrin
