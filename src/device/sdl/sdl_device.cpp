// The SDL2 backend: its making and its release, the clock, the random
// numbers and the message boxes. The rest of it by what it does: window and
// display (sdl_window.cpp), events and the input method (sdl_events.cpp),
// drawing, presentation and pacing (sdl_presentation.cpp), sound
// (sdl_sound.cpp) and text (sdl_text.cpp).

#include "device/sdl/sdl_device.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "device/rnd.h"
#include "device/sdl/sdl_backend.h"
#include "device/sdl/sdl_message_box.h"
#include "device/stderr_line.h"

namespace tavrin {

namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

std::unique_ptr<Device> MakeSdlDevice(const SdlOptions& options) { return std::make_unique<SdlDevice>(options); }

SdlDevice::SdlDevice(const SdlOptions& options, std::vector<std::string> soundFonts)
    : fullScreen_(!options.startWindowed), soundFonts_(std::move(soundFonts)) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) throw DeviceFailure(SdlError("cannot start SDL"));
  framePeriod_ = SDL_GetPerformanceFrequency() / kFramesPerSecond;
  StartGameFontLookup();
  pending_.reserve(64);
}

SdlDevice::~SdlDevice() { Release(); }

// ---- Clock and random numbers -------------------------------------------------

void SdlDevice::Randomize() {
  engine_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

float SdlDevice::Rnd() { return RndFromBits(engine_()); }

std::uint32_t SdlDevice::TickCount() { return SDL_GetTicks(); }

// ---- Message boxes -------------------------------------------------------------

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

// ---- Shut-down -----------------------------------------------------------------

void SdlDevice::Release() {
  CloseAudio();
  glyphs_.Clear();
  if (TTF_WasInit()) TTF_Quit();
  if (screenTexture_) SDL_DestroyTexture(screenTexture_);
  screenTexture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  screenOpen_ = false;
  windowSurface_ = nullptr;
  staging_ = {};
  painter_.Forget();
  if (window_) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  window_ = nullptr;
  displayTaken_ = false;
  viaWindowManager_ = false;
  videoStarted_ = false;
  keySource_ = KeySource::TextInput;
  nextFrame_ = 0;
  if (SDL_WasInit(0) != 0) SDL_Quit();
}

}  // namespace tavrin
