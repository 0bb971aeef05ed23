// SdlDevice's window on SDL's dummy video driver: the desktop-sized window
// of the display switch, the switch to a window and back, and a start in a
// window.

#include <gtest/gtest.h>

#include <vector>

#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_screen_fixture.h"
#include "device/sdl/sdl_window.h"

namespace tavrin {
namespace {

using namespace test;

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

TEST_F(SdlScreen, DesktopSizedBorderlessWindowCaptionedTavrinShowingA640By480Screen) {
  SDL_Window* window = dev.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Tavrin");
  const Uint32 flags = SDL_GetWindowFlags(window);
  EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
  EXPECT_FALSE(flags & SDL_WINDOW_SKIP_TASKBAR) << "left out of the task bar, it is left out of Alt+Tab";
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the pointer is hidden";

  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int w = 0, h = 0, x = -1, y = -1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  EXPECT_EQ(dev.Renderer(), nullptr) << "without a GPU the CPU scales the screen onto the window";
  dev.Flip();
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->w, desktop.w);
  EXPECT_EQ(shown->h, desktop.h);
}

// F11 and Alt+Enter switch to a resizable window of the screen's size, with
// the pointer, and back to the whole desktop without it.
TEST_F(SdlScreen, TheFullScreenSwitchGivesAWindowAndBack) {
  SDL_Window* window = dev.Window();
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  auto size = [&] {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return std::vector<int>{w, h};
  };
  ASSERT_TRUE(dev.FullScreen());

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  ASSERT_EQ(SDL_PushEvent(&f11), 1);
  InputEvent event;
  EXPECT_FALSE(dev.PollEvent(event)) << "the game gets no event of F11";
  EXPECT_FALSE(dev.FullScreen());
  EXPECT_EQ(size(), (std::vector<int>{640, 480}));
  // Borders and resizing are the X server's to show (the dummy driver keeps
  // no such flags): the end-to-end scenario of the switch looks at those.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "the pointer shows over a window";
  dev.Flip();
  SDL_Surface* shown = SDL_GetWindowSurface(window);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->w, 640);

  dev.ToggleFullScreen();
  EXPECT_TRUE(dev.FullScreen());
  EXPECT_EQ(size(), (std::vector<int>{desktop.w, desktop.h}));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
}

TEST(SdlWindowed, StartsInAWindowWhenAsked) {
  SdlDevice dev({.startWindowed = true});
  dev.ShowWindow();
  dev.TakeOverDisplay();
  dev.OpenScreen();
  int w = 0, h = 0;
  SDL_GetWindowSize(dev.Window(), &w, &h);
  EXPECT_FALSE(dev.FullScreen());
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace tavrin
