#pragma once
// SdlDevice itself, with SDL in view: for the backend's own sources and its
// unit tests. The programs only see sdl_device.h.

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "device/device.h"
#include "device/screen/painter.h"
#include "device/sdl/sdl_device.h"
#include "device/music/synthesiser.h"
#include "device/music/tune_settings.h"
#include "device/screen/window_scaler.h"

namespace tavrin {

// ---- Pure translations, testable without a display ------------------------

// How typed characters reach the game.
enum class KeySource : std::uint8_t {
  TextInput,  // SDL's text input, through the desktop's input method: name
              // entry, and every video driver but X11
  RawKeys,    // the raw X key events (SDL_SYSWMEVENT) through XLookupString,
              // with text input off: on X11 outside name entry
};

// What an event asks of the window itself; the game never sees it.
enum class WindowRequest : std::uint8_t { None, ToggleFullScreen };

// Appends the game's events for one SDL event: the key-down of Enter (Return
// and keypad Enter), Escape, Up and Down; right after the key-down of Return,
// Escape and BackSpace the key-press 13, 27 or 8 (BackSpace has no key-down
// of its own); typed characters from the source given, one key-press per code
// point, the other source's giving nothing; Close for a quit or a window close
// request. F11 and Alt+Enter ask for the full-screen switch and give the game
// nothing. Everything else appends nothing.
WindowRequest TranslateEvent(const SDL_Event& event, KeySource source, std::vector<InputEvent>& out);

// The key-presses of one key as XLookupString gave it: its keysym and the
// Latin-1 text it makes. Control characters give none; a Unicode keysym
// without text gives its code point.
void AppendKeyCharacters(unsigned long keysym, std::string_view latin1, std::vector<InputEvent>& out);
// The key-presses of a raw window-system event: an X key press through
// XLookupString; any other event gives none.
void AppendRawKeyCharacters(const SDL_SysWMmsg& message, std::vector<InputEvent>& out);

// Whether the window manager makes a window full screen on request; false
// under a bare X server, true where SDL's video driver is not X11.
bool WindowManagerDoesFullScreen(SDL_Window* window);

// The music hook SDL_mixer calls on its audio thread before it mixes the
// effects in: the synthesiser's output, or silence.
void SDLCALL MixMusic(void* synthesiser, Uint8* stream, int bytes);

// Whether the screen goes to the window through SDL's GPU renderer rather
// than the CPU's own scaling onto the window surface: when a render driver is
// named (SDL_RENDER_DRIVER), only if it is not "software"; otherwise only
// where there is a GPU to render on (a DRI render node) and a real display.
// Without a GPU, OpenGL is a software rasteriser that costs far more.
bool UseGpuRenderer(const char* renderDriverHint, const char* videoDriver, bool hasRenderNode);
bool HasRenderNode();

// Whether a window surface has the screen's own layout (0x00RRGGBB in 32
// bits), so rows are scaled straight onto it. Any other, one with alpha
// among them, goes through a conversion that makes it opaque: the screen's
// pixels carry no alpha, and a compositor would show them as holes.
bool Is32BitXrgb(const SDL_PixelFormat* format);

// The IPAGothic file, asked of fontconfig once; the Debian path if that fails.
// StartGameFontLookup asks in the background; GameFontFile waits for it.
void StartGameFontLookup();
const std::string& GameFontFile();

// ---- Glyphs ----------------------------------------------------------------

// Glyph coverage, rendered once per font size and code point and blended onto
// the screen in any colour, so a steady frame allocates nothing. The font
// opens once and is set to each size as glyphs of that size are rendered:
// every font opened apart read the 6 MB font's tables again.
class GlyphCache {
 public:
  GlyphCache() = default;
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  ~GlyphCache() { Clear(); }

  // The glyphs of a text starting at x, each at its pen position, in `out`
  // (emptied first). Glyphs without ink are left out.
  void Shape(int points, int x, std::u32string_view text, std::vector<PlacedGlyph>& out);
  // How far a character moves the pen at a size, in pixels.
  int Advance(int points, char32_t code);
  // Forgets every glyph and closes the font.
  void Clear();

  std::size_t Glyphs() const { return glyphs_; }  // glyphs with ink, all sizes
  std::size_t Sizes() const { return faces_.size(); }
  bool FontOpen() const { return font_ != nullptr; }
  std::size_t CoverageBytes() const { return coverageBytes_; }

 private:
  struct Glyph {
    GlyphMask mask;  // empty for glyphs without ink
    int advance = 0;
  };
  struct Face {
    int points = 0;
    std::unordered_map<char32_t, Glyph> glyphs;
  };
  Face& FaceFor(int points);
  const Glyph& GlyphFor(Face& face, char32_t code);
  void UseSize(int points);

  TTF_Font* font_ = nullptr;
  int fontPoints_ = 0;  // the size the font is set to
  std::map<int, Face> faces_;
  Face* lastFace_ = nullptr;
  int lastPoints_ = 0;
  std::size_t glyphs_ = 0;
  std::size_t coverageBytes_ = 0;
};

// ---- The backend -----------------------------------------------------------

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

  void CreateMusicPerformance() override;
  Tune LoadTune(const std::string& path) override;
  void SetRepeats(Tune tune, int repeats) override;
  TunePlaying PlayTune(Tune tune) override;
  void StopTune(Tune tune, TunePlaying playing) override;
  void SetMasterVolume(int hundredthsOfDb) override;
  void CloseMusic() override;

  void ShowWindow() override;
  void SwitchDisplayMode() override;
  void OpenSoundDevice() override;
  EffectBuffer LoadEffect(const std::string& path) override;
  void RestartEffect(EffectBuffer effect) override;
  void CreateSurfaces() override;
  void RestoreDisplayMode() override;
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
  bool surfacesReady_ = false;
  SDL_Rect desktop_{};  // where the switched display lies
  bool displaySwitched_ = false;
  bool fullScreen_ = true;          // after the display switch: full screen, else a window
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
