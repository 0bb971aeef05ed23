// The SDL2 backend: window, display, clock, keys, message boxes and drawing.
// Sound lives in sdl_sound.cpp, text in sdl_text.cpp.

#include "device/sdl_device.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "device/sdl_backend.h"
#include "device/rnd.h"
#include "device/sdl_message_box.h"
#include "device/stderr_line.h"
#include "device/utf8.h"

namespace tavrin {

namespace {

constexpr int kWindowWidth = 678;
constexpr int kWindowHeight = 546;
constexpr int kScreenWidth = Canvas::kWidth;
constexpr int kScreenHeight = Canvas::kHeight;
constexpr int kFramesPerSecond = 60;
// Behind by more than this many frames, the pacing starts afresh rather than
// letting the game race to catch up.
constexpr int kCatchUpFrames = 1;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

void AppendCodePoints(const char* utf8, std::vector<InputEvent>& out) {
  for (char32_t c : FromUtf8(utf8)) out.push_back({InputEvent::Kind::KeyPress, c});
}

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

Pixel Packed(Rgb colour) { return PackedPixel(colour.r, colour.g, colour.b); }

}  // namespace

bool Is32BitXrgb(const SDL_PixelFormat* format) {
  return format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u && format->Gmask == 0x0000FF00u &&
         format->Bmask == 0x000000FFu && format->Amask == 0;
}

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

WindowRequest TranslateEvent(const SDL_Event& event, KeySource source, std::vector<InputEvent>& out) {
  using Kind = InputEvent::Kind;
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
      // The display switch: Alt+Enter is never Enter to the game.
      if (key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0)) {
        return event.key.repeat ? WindowRequest::None : WindowRequest::ToggleFullScreen;
      }
      if (enter) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEnter)});
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEnter)});
      } else if (key == SDLK_ESCAPE) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyEscape)});
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharEscape)});
      } else if (key == SDLK_BACKSPACE) {
        out.push_back({Kind::KeyPress, static_cast<char32_t>(kCharBackspace)});
      } else if (key == SDLK_UP) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyUp)});
      } else if (key == SDLK_DOWN) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyDown)});
      } else if (key == SDLK_TAB) {
        out.push_back({Kind::KeyDown, static_cast<char32_t>(kKeyTab)});
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (source == KeySource::TextInput) AppendCodePoints(event.text.text, out);
      break;
    case SDL_SYSWMEVENT:
      if (source == KeySource::RawKeys && event.syswm.msg) AppendRawKeyCharacters(*event.syswm.msg, out);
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
  return WindowRequest::None;
}

SDL_Rect ScreenBoxInWindow(int x1, int y1, int x2, int y2, int windowWidth, int windowHeight) {
  const double scale = std::min(static_cast<double>(windowWidth) / kScreenWidth,
                                static_cast<double>(windowHeight) / kScreenHeight);
  const double left = (windowWidth - kScreenWidth * scale) / 2;
  const double top = (windowHeight - kScreenHeight * scale) / 2;
  const int wx1 = static_cast<int>(std::lround(left + x1 * scale));
  const int wy1 = static_cast<int>(std::lround(top + y1 * scale));
  const int wx2 = static_cast<int>(std::lround(left + x2 * scale));
  const int wy2 = static_cast<int>(std::lround(top + y2 * scale));
  return SDL_Rect{wx1, wy1, wx2 - wx1, wy2 - wy1};
}

std::unique_ptr<Device> MakeSdlDevice(const SdlOptions& options) { return std::make_unique<SdlDevice>(options); }

SdlDevice::SdlDevice(const SdlOptions& options, std::vector<std::string> soundFonts)
    : fullScreen_(!options.startWindowed), soundFonts_(std::move(soundFonts)) {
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

float SdlDevice::Rnd() { return RndFromBits(engine_()); }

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
    if (sdlEvent.type == SDL_WINDOWEVENT) {
      switch (sdlEvent.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          repaint_ = true;  // the X server keeps no copy of the window's picture
          PlaceCandidateWindow();
          break;
        default:
          break;
      }
    }
    if (TranslateEvent(sdlEvent, keySource_, pending_) == WindowRequest::ToggleFullScreen) ToggleFullScreen();
  }
}

void SdlDevice::SetNameInput(bool on, int x1, int y1, int x2, int y2) {
  nameInput_ = on;
  nameField_ = SDL_Rect{x1, y1, x2 - x1, y2 - y1};
  ApplyKeySource();
}

// Text input, and with it the input method, is on only where the keys must
// go through it: in name entry, or where no raw key events come.
void SdlDevice::ApplyKeySource() {
  if (!videoStarted_) return;
  keySource_ = nameInput_ || !rawKeys_ ? KeySource::TextInput : KeySource::RawKeys;
  if (keySource_ == KeySource::TextInput) {
    SDL_StartTextInput();
    if (nameInput_) PlaceCandidateWindow();
  } else {
    SDL_StopTextInput();
  }
}

void SdlDevice::PlaceCandidateWindow() {
  if (!window_ || !nameInput_) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  SDL_Rect field = ScreenBoxInWindow(nameField_.x, nameField_.y, nameField_.x + nameField_.w,
                                     nameField_.y + nameField_.h, width, height);
  SDL_SetTextInputRect(&field);
}

bool SdlDevice::MessageBoxesPossible() const {
  // The dummy and offscreen drivers have no screen to show a box on.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
  return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

void SdlDevice::ShowWarning(const std::string& title, const std::string& message) {
  WriteStderrLine(title + ": " + message);
  ShowMessageBox(SDL_MESSAGEBOX_WARNING, title, message);
}

void SdlDevice::ReportError(const std::string& message) {
  WriteStderrLine(message);
  ShowMessageBox(SDL_MESSAGEBOX_ERROR, "Tavrin", message);
}

void SdlDevice::ShowMessageBox(Uint32 kind, const std::string& title, const std::string& message) {
  if (!MessageBoxesPossible()) return;
  SDL_Window* over = window_ && !(SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) ? window_ : nullptr;
  try {
    ShowDrawnMessageBox(over, title, message, glyphs_);
    repaint_ = true;  // the box covered part of the window
    return;
  } catch (const DeviceFailure& e) {
    WriteStderrLine(std::string("no message box of the game's own: ") + e.what());
  }
  // SDL's own box needs X core fonts.
  if (SDL_ShowSimpleMessageBox(kind, title.c_str(), message.c_str(), over) != 0) {
    WriteStderrLine(std::string("no message box: ") + SDL_GetError());
  }
}

// ---- Window and display ----------------------------------------------------------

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

void SdlDevice::SwitchDisplayMode() {
  if (!window_) throw DeviceFailure("display switched before the window was shown");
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
  displaySwitched_ = true;
  ApplyDisplayGeometry();
}

void SdlDevice::ToggleFullScreen() {
  if (!window_ || !displaySwitched_) return;
  fullScreen_ = !fullScreen_;
  ApplyDisplayGeometry();
}

void SdlDevice::ApplyDisplayGeometry() {
  if (!window_ || !displaySwitched_) return;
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

void SdlDevice::CreateSurfaces() {
  if (!window_) throw DeviceFailure("surfaces created before the window was shown");
  if (surfacesReady_) return;
  if (useRenderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // A GPU that will not render leaves the window surface.
    if (!renderer_) useRenderer_ = false;
  }
  if (renderer_) {
    // Should the renderer have had to recreate the window, it is placed again.
    ApplyDisplayGeometry();
    if (SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight) != 0) {
      throw DeviceFailure(SdlError("cannot set the 640 x 480 screen"));
    }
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
  surfacesReady_ = true;
  painter_.Forget();
  repaint_ = true;
  ClearBackBuffer();
}

void SdlDevice::RestoreDisplayMode() {
  if (!window_) return;
  if (viaWindowManager_) SDL_SetWindowFullscreen(window_, 0);
  viaWindowManager_ = false;
  SDL_HideWindow(window_);
  SDL_ShowCursor(SDL_ENABLE);
  displaySwitched_ = false;
}

void SdlDevice::Release() {
  CloseAudio();
  glyphs_.Clear();
  if (TTF_WasInit()) TTF_Quit();
  if (screenTexture_) SDL_DestroyTexture(screenTexture_);
  screenTexture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  surfacesReady_ = false;
  windowSurface_ = nullptr;
  staging_ = {};
  painter_.Forget();
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  displaySwitched_ = false;
  viaWindowManager_ = false;
  videoStarted_ = false;
  keySource_ = KeySource::TextInput;
  nextFrame_ = 0;
  if (SDL_WasInit(0) != 0) SDL_Quit();
}

// ---- Drawing ---------------------------------------------------------------------------

void SdlDevice::RequireBackBuffer(const char* operation) const {
  if (!surfacesReady_) throw DeviceFailure(std::string(operation) + " before the surfaces exist");
}

void SdlDevice::ClearBackBuffer() {
  RequireBackBuffer("clear");
  painter_.Clear();
}

void SdlDevice::SetFontSize(int points) { fontSize_ = points; }

void SdlDevice::DrawText(int x, int y, std::u32string_view text) {
  RequireBackBuffer("text");
  glyphs_.Shape(fontSize_, x, text, shaped_);
  painter_.Text(x, y, Packed(fore_), shaped_);
}

void SdlDevice::DrawLine(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("line");
  painter_.Line(x1, y1, x2, y2, Packed(fore_));
}

void SdlDevice::DrawBox(int x1, int y1, int x2, int y2) {
  RequireBackBuffer("box");
  // The box covers x1..x2-1 and y1..y2-1, so (0,0)-(640,480) is the screen.
  painter_.Box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
               Packed(fill_), Packed(fore_));
}

void SdlDevice::DrawCircle(int x, int y, int radius) {
  RequireBackBuffer("circle");
  // The ring of pixels whose distance from the centre rounds to the radius:
  // radius 1 is the eight pixels around the centre.
  painter_.Ring(x, y, radius, Packed(fore_));
}

Rgb SdlDevice::PixelAt(int x, int y) {
  RequireBackBuffer("pixel read");
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
    throw DeviceFailure("pixel read outside the screen");
  }
  const Pixel pixel = painter_.Picture().At(x, y);
  return Rgb{static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel)};
}

void SdlDevice::Flip() {
  RequireBackBuffer("flip");
  const std::vector<RowSpan>& changed = painter_.Finish();
  if (renderer_) PresentThroughRenderer(changed);
  else PresentOnWindowSurface(changed);
  Pace();
}

void SdlDevice::PresentThroughRenderer(const std::vector<RowSpan>& changed) {
  const Canvas& screen = painter_.Finished();
  for (const RowSpan& span : changed) {
    const SDL_Rect rows{0, span.first, kScreenWidth, span.last - span.first};
    if (SDL_UpdateTexture(screenTexture_, &rows, screen.Row(span.first),
                          kScreenWidth * static_cast<int>(sizeof(Pixel))) != 0) {
      throw DeviceFailure(SdlError("cannot flip"));
    }
  }
  // Letterbox bars only where the window is not 4:3; otherwise the copy
  // covers every pixel and clearing first would fill the window twice.
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 ||
      width * kScreenHeight != height * kScreenWidth) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (SDL_RenderCopy(renderer_, screenTexture_, nullptr, nullptr) != 0) {
    throw DeviceFailure(SdlError("cannot flip"));
  }
  SDL_RenderPresent(renderer_);
  lastPresented_ = RowSpan{0, height};
}

void SdlDevice::PresentOnWindowSurface(const std::vector<RowSpan>& changed) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) throw DeviceFailure(SdlError("cannot flip"));
  if (surface != windowSurface_ || surface->w != scaler_.WindowWidth() || surface->h != scaler_.WindowHeight()) {
    windowSurface_ = surface;
    scaler_.Fit(surface->w, surface->h);
    repaint_ = true;
  }
  // Only the window rows showing changed screen rows are scaled and sent,
  // unless the window has lost its picture.
  const Canvas& screen = painter_.Finished();
  const bool direct = Is32BitXrgb(surface->format);
  if (!direct) staging_.resize(static_cast<std::size_t>(surface->w) * surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) throw DeviceFailure(SdlError("cannot flip"));
  Pixel* target = direct ? static_cast<Pixel*>(surface->pixels) : staging_.data();
  const int pitch = direct ? surface->pitch / static_cast<int>(sizeof(Pixel)) : surface->w;
  updates_.clear();
  auto update = [&](RowSpan rows) {
    if (rows.empty()) return;
    updates_.push_back(SDL_Rect{0, rows.first, surface->w, rows.last - rows.first});
    if (direct) return;
    SDL_ConvertPixels(surface->w, rows.last - rows.first, SDL_PIXELFORMAT_RGB888,
                      staging_.data() + static_cast<std::size_t>(rows.first) * surface->w,
                      surface->w * static_cast<int>(sizeof(Pixel)), surface->format->format,
                      static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(rows.first) * surface->pitch,
                      surface->pitch);
  };
  if (repaint_) {
    scaler_.ClearBars(target, pitch);
    scaler_.Scale(screen, RowSpan{0, kScreenHeight}, target, pitch);
    update(RowSpan{0, surface->h});
  } else {
    for (const RowSpan& span : changed) update(scaler_.Scale(screen, span, target, pitch));
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  lastPresented_ = updates_.empty() ? RowSpan{}
                                    : RowSpan{updates_.front().y, updates_.back().y + updates_.back().h};
  repaint_ = false;
  if (updates_.empty()) return;
  // A window resized under us refuses the update; the next flip paints it whole.
  if (SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size())) != 0) {
    repaint_ = true;
  }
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
