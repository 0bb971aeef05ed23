// SdlDevice without a screen: its random numbers, the message boxes' fallback
// to standard error, the choice of the way to the display, and drawing
// refused before the surfaces exist.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "device/sdl/sdl_backend.h"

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

TEST(SdlPresentation, TheGpuRendererOnlyWhereThereIsAGpuOrItIsAskedFor) {
  struct Case {
    const char* hint;
    const char* video;
    bool renderNode;
    bool gpu;
  };
  const Case cases[] = {
      {nullptr, "x11", true, true},          {nullptr, "x11", false, false},
      {"", "x11", false, false},             {nullptr, "dummy", true, false},
      {nullptr, "offscreen", true, false},   {"software", "x11", true, false},
      {"opengl", "x11", false, true},        {"opengles2", "wayland", false, true},
      {nullptr, nullptr, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UseGpuRenderer(c.hint, c.video, c.renderNode), c.gpu)
        << (c.hint ? c.hint : "(no hint)") << ' ' << (c.video ? c.video : "(no video)") << ' '
        << c.renderNode;
  }
}

TEST(SdlPresentation, OnlyAnOpaqueXrgbSurfaceIsScaledOntoDirectly) {
  const std::pair<Uint32, bool> cases[] = {
      {SDL_PIXELFORMAT_RGB888, true},    {SDL_PIXELFORMAT_ARGB8888, false},
      {SDL_PIXELFORMAT_BGR888, false},   {SDL_PIXELFORMAT_RGB565, false},
      {SDL_PIXELFORMAT_RGB24, false},
  };
  for (auto [format, direct] : cases) {
    SDL_PixelFormat* layout = SDL_AllocFormat(format);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(Is32BitXrgb(layout), direct) << SDL_GetPixelFormatName(format);
    SDL_FreeFormat(layout);
  }
}

TEST(SdlDeviceFailures, DrawingBeforeTheSurfacesExistFails) {
  SdlDevice dev;
  EXPECT_THROW(dev.ClearBackBuffer(), DeviceFailure);
  EXPECT_THROW(dev.DrawText(0, 0, U"A"), DeviceFailure);
  EXPECT_THROW(dev.Flip(), DeviceFailure);
  EXPECT_THROW(dev.SwitchDisplayMode(), DeviceFailure) << "no window shown yet";
}

}  // namespace
}  // namespace tavrin
