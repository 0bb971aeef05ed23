// The SDL2 backend: window, display, clock, keys, message boxes and drawing.
// Sound lives in sdl_sound.cpp, text in sdl_text.cpp.

#include "device/sdl_device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "device/sdl_backend.h"

namespace tavrin {

namespace {

constexpr int kWindowWidth = 678;
constexpr int kWindowHeight = 546;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kFramesPerSecond = 60;
// Behind by more than this many frames, the pacing starts afresh rather than
// letting the game race to catch up.
constexpr int kCatchUpFrames = 1;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

void AppendCodePoints(const char* utf8, std::vector<InputEvent>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p) {
    char32_t c;
    int extra;
    if (*p < 0x80) { c = *p; extra = 0; }
    else if ((*p & 0xE0) == 0xC0) { c = *p & 0x1F; extra = 1; }
    else if ((*p & 0xF0) == 0xE0) { c = *p & 0x0F; extra = 2; }
    else if ((*p & 0xF8) == 0xF0) { c = *p & 0x07; extra = 3; }
    else { ++p; continue; }  // a stray continuation byte
    ++p;
    for (int k = 0; k < extra; ++k, ++p) {
      if ((*p & 0xC0) != 0x80) { c = 0xFFFD; break; }
      c = (c << 6) | (*p & 0x3F);
    }
    out.push_back({InputEvent::Kind::KeyPress, c});
  }
}

// The window flag the renderer will want. The OpenGL renderers otherwise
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

void TranslateEvent(const SDL_Event& event, std::vector<InputEvent>& out) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEnter)});
          out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEnter)});
          break;
        case SDLK_ESCAPE:
          out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEscape)});
          out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEscape)});
          break;
        case SDLK_BACKSPACE:
          out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharBackspace)});
          break;
        case SDLK_UP:
          out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyUp)});
          break;
        case SDLK_DOWN:
          out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyDown)});
          break;
        default:
          break;
      }
      break;
    case SDL_TEXTINPUT:
      AppendCodePoints(event.text.text, out);
      break;
    case SDL_QUIT:
      out.push_back({Kind::Close, 0});
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({Kind::Close, 0});
      break;
    default:
      break;
  }
}

std::unique_ptr<Device> MakeSdlDevice() { return std::make_unique<SdlDevice>(); }

SdlDevice::SdlDevice() {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) throw DeviceFailure(SdlError("cannot start SDL"));
  framePeriod_ = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  StartGameFontLookup();
  pending_.reserve(64);
}

SdlDevice::~SdlDevice() { Release(); }

// ---- Platform ----------------------------------------------------------------

void SdlDevice::Randomize() {
  engine_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

float SdlDevice::Rnd() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

std::uint32_t SdlDevice::TickCount() { return SDL_GetTicks(); }

bool SdlDevice::PollEvent(InputEvent& event) {
  while (true) {
    while (nextPending_ < pending_.size()) {
      event = pending_[nextPending_++];
      if (event.kind != InputEvent::Kind::Close) return true;
      // A window close arrives as both a close request and a quit: one is enough.
      if (!closeDelivered_) {
        closeDelivered_ = true;
        return true;
      }
    }
    pending_.clear();  // keeps its capacity: no allocation in a steady frame
    nextPending_ = 0;
    SDL_Event sdlEvent;
    if (!SDL_PollEvent(&sdlEvent)) return false;
    TranslateEvent(sdlEvent, pending_);
  }
}

bool SdlDevice::MessageBoxesPossible() const {
  // The dummy and offscreen drivers have no screen to show a box on.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
  return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

void SdlDevice::ShowWarning(const std::string& title, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  if (!MessageBoxesPossible()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), message.c_str(), window_) != 0) {
    std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
  }
}

void SdlDevice::ReportError(const std::string& message) {
  std::fprintf(stderr, "Tavrin: %s\n", message.c_str());
  if (!MessageBoxesPossible()) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tavrin", message.c_str(), nullptr) != 0) {
    std::fprintf(stderr, "(no message box: %s)\n", SDL_GetError());
  }
}

// ---- Window and display ----------------------------------------------------------

void SdlDevice::ShowWindow() {
  if (!videoStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DeviceFailure(SdlError("cannot start the display"));
    videoStarted_ = true;
  }
  if (window_) return;
  const Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN;
  const Uint32 renderer = RendererWindowFlag();
  window_ = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                             kWindowHeight, flags | renderer);
  if (!window_ && renderer) {
    // A video driver without OpenGL (the dummy one) still has the software renderer.
    window_ = SDL_CreateWindow("Tavrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kWindowWidth, kWindowHeight, flags);
  }
  if (!window_) throw DeviceFailure(SdlError("cannot create the window"));
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
}

void SdlDevice::SwitchDisplayMode() {
  if (!window_) throw DeviceFailure("display switched before the window was shown");
  // A desktop-sized borderless window stands in for the 640 x 480 mode: a
  // real mode switch stays 640 x 480 and clipped under a bare X server.
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_DisplayMode mode;
  SDL_Rect bounds;
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0 ||
      SDL_GetDisplayBounds(display, &bounds) != 0) {
    throw DeviceFailure(SdlError("cannot read the desktop display mode"));
  }
  desktop_ = SDL_Rect{bounds.x, bounds.y, mode.w, mode.h};
  displaySwitched_ = true;
  ApplyDisplayGeometry();
}

void SdlDevice::ApplyDisplayGeometry() {
  if (!window_ || !displaySwitched_) return;
  SDL_SetWindowSize(window_, desktop_.w, desktop_.h);
  SDL_SetWindowPosition(window_, desktop_.x, desktop_.y);
  SDL_RaiseWindow(window_);
}

void SdlDevice::CreateSurfaces() {
  if (!window_) throw DeviceFailure("surfaces created before the window was shown");
  if (renderer_) return;
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                     SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) throw DeviceFailure(SdlError("cannot create the renderer"));
  // Should the renderer have had to recreate the window, it is placed again.
  ApplyDisplayGeometry();
  if (SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0) {
    throw DeviceFailure(SdlError("cannot set the 640 x 480 screen"));
  }
  // The game's screen is a 640 x 480 back buffer, scaled up whole at each flip.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  backBuffer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  kScreenWidth, kScreenHeight);
  if (!backBuffer_) throw DeviceFailure(SdlError("cannot create the back buffer"));
  // The back buffer is opaque, so its copy to the window replaces rather than
  // blends: without a GPU the blend is a read and a sum for every pixel.
  SDL_SetTextureBlendMode(backBuffer_, SDL_BLENDMODE_NONE);
  if (SDL_SetRenderTarget(renderer_, backBuffer_) != 0) {
    throw DeviceFailure(SdlError("cannot draw on the back buffer"));
  }
  glyphs_.SetRenderer(renderer_);
  ClearBackBuffer();
}

void SdlDevice::RestoreDisplayMode() {
  if (!window_) return;
  SDL_HideWindow(window_);
  SDL_ShowCursor(SDL_ENABLE);
  displaySwitched_ = false;
}

void SdlDevice::Release() {
  CloseAudio();
  if (mixerStarted_) {
    Mix_Quit();
    mixerStarted_ = false;
  }
  glyphs_.Clear();
  if (TTF_WasInit()) TTF_Quit();
  if (backBuffer_) SDL_DestroyTexture(backBuffer_);
  backBuffer_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  glyphs_.SetRenderer(nullptr);
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  displaySwitched_ = false;
  videoStarted_ = false;
  nextFrame_ = 0;
  if (SDL_WasInit(0) != 0) SDL_Quit();
}

// ---- Drawing ---------------------------------------------------------------------------

void SdlDevice::RequireBackBuffer(const char* operation) const {
  if (!backBuffer_) throw DeviceFailure(std::string(operation) + " before the surfaces exist");
}

void SdlDevice::SetDrawColour(Rgb colour) {
  SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
}

void SdlDevice::ClearBackBuffer() {
  RequireBackBuffer("clear");
  SetDrawColour(Rgb{0, 0, 0});
  if (SDL_RenderClear(renderer_) != 0) throw DeviceFailure(SdlError("cannot clear the back buffer"));
}

void SdlDevice::SetFontSize(int points) { fontSize_ = points; }

void SdlDevice::DrawText(int x, int y, std::u32string_view text) {
  RequireBackBuffer("text");
  glyphs_.Draw(fontSize_, x, y, text, SDL_Color{fore_.r, fore_.g, fore_.b, 255});
}

void SdlDevice::DrawLine(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("line");
  SetDrawColour(fore_);
  if (SDL_RenderDrawLine(renderer_, x1, y1, x2, y2) != 0) throw DeviceFailure(SdlError("cannot draw a line"));
}

void SdlDevice::DrawBox(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("box");
  // The box covers x1..x2-1 and y1..y2-1, so (0,0)-(640,480) is the screen.
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (right == left || bottom == top) return;
  const SDL_Rect box{left, top, right - left, bottom - top};
  SetDrawColour(fill_);
  if (SDL_RenderFillRect(renderer_, &box) != 0) throw DeviceFailure(SdlError("cannot fill a box"));
  SetDrawColour(fore_);
  if (SDL_RenderDrawRect(renderer_, &box) != 0) throw DeviceFailure(SdlError("cannot draw a box"));
}

void SdlDevice::DrawCircle(int x, int y, int radius) {
  RequireBackBuffer("circle");
  if (radius < 0) return;
  SetDrawColour(fore_);
  if (radius == 0) {
    if (SDL_RenderDrawPoint(renderer_, x, y) != 0) throw DeviceFailure(SdlError("cannot draw a circle"));
    return;
  }
  // The ring: every pixel whose distance from the centre rounds to the
  // radius. Radius 1 is the eight pixels around the centre.
  const long inner = (2L * radius - 1) * (2L * radius - 1);  // (2r-1)^2 <= 4d^2
  const long outer = (2L * radius + 1) * (2L * radius + 1);  // 4d^2 < (2r+1)^2
  SDL_Point points[64];
  int count = 0;
  auto flush = [&] {
    if (count > 0 && SDL_RenderDrawPoints(renderer_, points, count) != 0) {
      throw DeviceFailure(SdlError("cannot draw a circle"));
    }
    count = 0;
  };
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      const long d4 = 4L * (static_cast<long>(dx) * dx + static_cast<long>(dy) * dy);
      if (d4 < inner || d4 >= outer) continue;
      points[count++] = SDL_Point{x + dx, y + dy};
      if (count == 64) flush();
    }
  }
  flush();
}

Rgb SdlDevice::PixelAt(int x, int y) {
  RequireBackBuffer("pixel read");
  SDL_Rect one{x, y, 1, 1};
  Uint32 pixel = 0;
  if (SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
    throw DeviceFailure(SdlError("cannot read the back buffer"));
  }
  return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel)};
}

void SdlDevice::Flip() {
  RequireBackBuffer("flip");
  if (SDL_SetRenderTarget(renderer_, nullptr) != 0) throw DeviceFailure(SdlError("cannot flip"));
  // Letterbox bars only where the window is not 4:3; otherwise the copy
  // covers every pixel and clearing first would fill the window twice.
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 ||
      width * kScreenHeight != height * kScreenWidth) {
    SetDrawColour(Rgb{0, 0, 0});
    SDL_RenderClear(renderer_);
  }
  if (SDL_RenderCopy(renderer_, backBuffer_, nullptr, nullptr) != 0) {
    throw DeviceFailure(SdlError("cannot flip"));
  }
  SDL_RenderPresent(renderer_);
  if (SDL_SetRenderTarget(renderer_, backBuffer_) != 0) throw DeviceFailure(SdlError("cannot flip"));
  Pace();
}

void SdlDevice::Pace() {
  // A deadline that advances 1/60 s per frame: sleeps off what the
  // presentation did not wait (Xvfb, dummy drivers), keeps 60 frames a second
  // on average, and starts afresh after a stall instead of racing.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  if (nextFrame_ == 0 || now > nextFrame_ + kCatchUpFrames * framePeriod_) {
    nextFrame_ = now + framePeriod_;
    return;
  }
  if (now < nextFrame_) {
    const double seconds = static_cast<double>(nextFrame_ - now) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  nextFrame_ += framePeriod_;
}

}  // namespace tavrin
