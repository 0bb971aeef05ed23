#pragma once
// SdlDevice itself, with SDL in view: for the backend's own sources and its
// unit tests. The programs only see sdl_device.h.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "device/device.h"
#include "device/music/synthesiser.h"
#include "device/music/tune_settings.h"
#include "device/screen/painter.h"
#include "device/screen/window_scaler.h"
#include "device/sdl/sdl_device.h"
#include "device/sdl/sdl_error.h"
#include "device/sdl/sdl_events.h"
#include "device/sdl/sdl_text.h"

namespace tavrin {

class SdlDevice final : public Device {
 public:
  // soundFonts: tried in turn at the music start-up (tests name others).
  explicit SdlDevice(const SdlOptions& options = {}, std::vector<std::string> soundFonts = DefaultSoundFonts());
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  // ---- Read-back for tests and benchmarks --------------------------------
  // A pixel of the back buffer as drawn so far (before or after Flip).
  Rgb PixelAt(int x, int y);
  const Canvas& Screen() { return painter_.Picture(); }
  std::size_t CachedGlyphs() const { return glyphs_.Glyphs(); }
  std::size_t GlyphCoverageBytes() const { return glyphs_.CoverageBytes(); }
  std::size_t FontSizes() const { return glyphs_.Sizes(); }
  // The mixing channel an effect plays on; -1 for an unknown handle.
  int EffectChannel(EffectBuffer effect) const;
  Mix_Chunk* EffectSound(EffectBuffer effect) const;
  bool MusicPlaying() const;
  // The music volume set last (0..128).
  int MusicVolume() const { return musicVolume_; }
  // Tunes known by path.
  std::size_t LoadedTunes() const { return tunes_.size(); }
  // The synthesiser, from the music start-up until the music is closed.
  Synthesiser* MusicSynthesiser() const { return synth_.get(); }
  SDL_Window* Window() const { return window_; }
  // The GPU renderer; none when the screen is scaled onto the window surface.
  SDL_Renderer* Renderer() const { return renderer_; }
  // Window rows sent to the display by the last Flip, from the first to the last.
  RowSpan LastPresentedRows() const { return lastPresented_; }
  bool FullScreen() const { return fullScreen_; }
  KeySource CurrentKeySource() const { return keySource_; }
  // The full-screen switch of F11 and Alt+Enter.
  void ToggleFullScreen();

  // ---- Device --------------------------------------------------------------
  void Randomize() override;
  float Rnd() override;
  std::uint32_t TickCount() override;
  bool PollEvent(InputEvent& event) override;
  void SetNameInput(bool on, int x1, int y1, int x2, int y2) override;
  void ShowWarning(const std::string& title, const std::string& message) override;
  void ReportError(const std::string& message) override;

  void OpenMusic() override;
  Tune LoadTune(const std::string& path) override;
  void SetRepeats(Tune tune, int repeats) override;
  TunePlaying PlayTune(Tune tune) override;
  void StopTune(Tune tune, TunePlaying playing) override;
  void SetMasterVolume(int hundredthsOfDb) override;
  void CloseMusic() override;

  void ShowWindow() override;
  void TakeOverDisplay() override;
  void OpenSoundDevice() override;
  EffectBuffer LoadEffect(const std::string& path) override;
  void RestartEffect(EffectBuffer effect) override;
  void OpenScreen() override;
  void GiveBackDisplay() override;
  void Release() override;

  void ClearBackBuffer() override;
  void SetFontSize(int points) override;
  int FontSize() const override { return fontSize_; }
  void SetForeColor(Rgb colour) override { fore_ = colour; }
  void SetFillColor(Rgb colour) override { fill_ = colour; }
  void DrawText(int x, int y, std::u32string_view text) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawBox(int x1, int y1, int x2, int y2) override;
  void DrawCircle(int x, int y, int radius) override;
  void Flip() override;

 private:
  struct TuneEntry {
    std::string path;
    int number = 0;  // the synthesiser's
    int repeats = 0;
  };

  void OpenAudio();
  void CloseAudio();
  void RequireBackBuffer(const char* operation) const;
  void ApplyDisplayGeometry();
  void ApplyKeySource();
  void PlaceCandidateWindow();
  void PresentThroughRenderer(const std::vector<RowSpan>& changed);
  void PresentOnWindowSurface(const std::vector<RowSpan>& changed);
  void Pace();
  bool MessageBoxesPossible() const;
  void ShowMessageBox(Uint32 kind, const std::string& title, const std::string& message);

  // Platform
  std::mt19937 engine_;
  std::vector<InputEvent> pending_;
  std::size_t nextPending_ = 0;
  bool closeDelivered_ = false;
  KeySource keySource_ = KeySource::TextInput;
  bool rawKeys_ = false;    // the video driver gives raw X key events
  bool nameInput_ = false;  // as the game last set it
  SDL_Rect nameField_{};    // on the 640 x 480 screen

  // Display
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool useRenderer_ = false;
  SDL_Texture* screenTexture_ = nullptr;  // the screen's copy on the GPU renderer
  bool screenOpen_ = false;
  SDL_Rect desktop_{};  // the display the game took over
  bool displayTaken_ = false;
  bool fullScreen_ = true;          // with the display taken over: full screen, else a window
  bool viaWindowManager_ = false;   // full screen as the window manager's state

  Painter painter_;  // the back buffer
  std::vector<PlacedGlyph> shaped_;
  WindowScaler scaler_;
  std::vector<SDL_Rect> updates_;
  SDL_Surface* windowSurface_ = nullptr;  // as last scaled onto
  bool repaint_ = true;                  // the window lost its picture
  std::vector<Pixel> staging_;           // for a window surface not 32-bit
  RowSpan lastPresented_;
  GlyphCache glyphs_;
  int fontSize_ = 12;
  Rgb fore_{}, fill_{};
  std::uint64_t framePeriod_ = 0;  // performance counter units per 1/60 s
  std::uint64_t nextFrame_ = 0;    // earliest end of the next Flip; 0 before the first

  // Sound
  bool videoStarted_ = false;
  bool audioOpen_ = false;
  std::vector<std::string> soundFonts_;
  std::unique_ptr<Synthesiser> synth_;  // hooked into the mixer while it exists
  std::vector<TuneEntry> tunes_;  // index + 1 is the handle
  Tune playingTune_ = kNoHandle;
  TunePlaying playing_ = kNoHandle;
  int playings_ = 0;
  int musicVolume_ = MIX_MAX_VOLUME;
  std::vector<Mix_Chunk*> effects_;  // index + 1 is the handle, index the channel
};

}  // namespace tavrin
