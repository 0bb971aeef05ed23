// The SDL2 backend's window and display: the window itself, the display
// switch (full screen or a window, F11 and Alt+Enter between them), the way
// to the display (the GPU renderer or the window surface) and giving the
// display back.

#include "device/sdl/sdl_window.h"

#include <cstring>
#include <filesystem>

#include <unistd.h>

#include "device/sdl/sdl_backend.h"
#include "device/sdl/x11_window_manager.h"

namespace tavrin {

namespace {

// The window before the game takes over the display.
constexpr int kWindowWidth = 678;
constexpr int kWindowHeight = 546;
constexpr int kScreenWidth = Canvas::kWidth;
constexpr int kScreenHeight = Canvas::kHeight;

// The window flag the GPU renderer will want. The OpenGL renderers otherwise
// recreate the window, which gives it a new X window and its old position.
Uint32 RendererWindowFlag() {
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (wanted && *wanted) return std::strncmp(wanted, "opengl", 6) == 0 ? SDL_WINDOW_OPENGL : 0;
  SDL_RendererInfo first;
  if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &first) == 0 &&
      std::strncmp(first.name, "opengl", 6) == 0) {
    return SDL_WINDOW_OPENGL;
  }
  return 0;
}

}  // namespace

bool UseGpuRenderer(const char* renderDriverHint, const char* videoDriver, bool hasRenderNode) {
  if (renderDriverHint && *renderDriverHint) return std::strcmp(renderDriverHint, "software") != 0;
  if (videoDriver && (std::strcmp(videoDriver, "dummy") == 0 || std::strcmp(videoDriver, "offscreen") == 0)) {
    return false;
  }
  return hasRenderNode;
}

bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

void SdlDevice::ShowWindow() {
  if (!videoStarted_) {
    // The input method shows its composition itself, by the name field: the
    // name entry screen draws only committed text.
    SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DeviceFailure(SdlError("cannot start the display"));
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    rawKeys_ = driver && std::strcmp(driver, "x11") == 0;
    if (rawKeys_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  if (window_) return;
  useRenderer_ = UseGpuRenderer(SDL_GetHint(SDL_HINT_RENDER_DRIVER), SDL_GetCurrentVideoDriver(), HasRenderNode());
  // Listed in the task bar and in Alt+Tab, so a covered game can be found again.
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN;
  const Uint32 renderer = useRenderer_ ? RendererWindowFlag() : 0;
  window_ = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                             kWindowHeight, flags | renderer);
  if (!window_ && renderer) {
    // Without OpenGL the screen goes to the window surface instead.
    window_ = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight, flags);
  }
  if (!window_) throw DeviceFailure(SdlError("cannot create the window"));
  SDL_ShowCursor(SDL_DISABLE);
  ApplyKeySource();
}

void SdlDevice::TakeOverDisplay() {
  if (!window_) throw DeviceFailure("the display taken over before the window was shown");
  // Under a bare X server a desktop-sized borderless window stands in for the
  // 640 x 480 mode: a real mode switch stays 640 x 480 and clipped there.
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode;
  SDL_Rect bounds;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 ||
      SDL_GetDisplayBounds(display, &bounds) != 0) {
    throw DeviceFailure(SdlError("cannot read the desktop display mode"));
  }
  desktop_ = SDL_Rect{bounds.x, bounds.y, mode.w, mode.h};
  displayTaken_ = true;
  ApplyDisplayGeometry();
}

void SdlDevice::ToggleFullScreen() {
  if (!window_ || !displayTaken_) return;
  fullScreen_ = !fullScreen_;
  ApplyDisplayGeometry();
}

void SdlDevice::ApplyDisplayGeometry() {
  if (!window_ || !displayTaken_) return;
  if (fullScreen_) {
    // Where a window manager honours it, full screen is its state; under a
    // bare X server, the window covers the desktop by itself.
    viaWindowManager_ = WindowManagerDoesFullScreen(window_);
    SDL_SetWindowResizable(window_, SDL_FALSE);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    if (viaWindowManager_) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      SDL_SetWindowSize(window_, desktop_.w, desktop_.h);
      SDL_SetWindowPosition(window_, desktop_.x, desktop_.y);
    }
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    if (viaWindowManager_) SDL_SetWindowFullscreen(window_, 0);
    viaWindowManager_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, kScreenWidth, kScreenHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(window_)),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(window_)));
    SDL_ShowCursor(SDL_ENABLE);
  }
  SDL_RaiseWindow(window_);
  repaint_ = true;
  PlaceCandidateWindow();
}

void SdlDevice::OpenScreen() {
  if (!window_) throw DeviceFailure("the screen opened before the window was shown");
  if (screenOpen_) return;
  if (useRenderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GPU that will not render leaves the window surface.
    if (!renderer_) useRenderer_ = false;
  }
  if (renderer_) {
    // Should the renderer have had to recreate the window, it is placed again.
    ApplyDisplayGeometry();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    screenTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       kScreenWidth, kScreenHeight);
    if (!screenTexture_) throw DeviceFailure(SdlError("cannot create the back buffer"));
    // The screen is opaque, so its copy to the window replaces rather than blends.
    SDL_SetTextureBlendMode(screenTexture_, SDL_BLENDMODE_NONE);
  } else {
    // The window surface itself, in the X server's shared memory; SDL would
    // otherwise put an OpenGL texture behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_)) throw DeviceFailure(SdlError("cannot create the back buffer"));
  }
  screenOpen_ = true;
  painter_.Forget();
  repaint_ = true;
  ClearBackBuffer();
}

void SdlDevice::GiveBackDisplay() {
  if (!window_) return;
  if (viaWindowManager_) SDL_SetWindowFullscreen(window_, 0);
  viaWindowManager_ = false;
  SDL_HideWindow(window_);
  SDL_ShowCursor(SDL_ENABLE);
  displayTaken_ = false;
}

}  // namespace tavrin
