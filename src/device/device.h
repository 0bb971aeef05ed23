#pragma once
// The one contract between the game and the machine: display, effects, music,
// clock, keys, random numbers and message boxes. The game never sees SDL; it
// talks to a Device. Two backends exist: SdlDevice for play and
// RecordingDevice for tests. Choosing the backend is the only switch.
//
// Failures: every operation that can fail throws DeviceFailure. The shell's
// traps turn it into the game's fixed message boxes.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavrin {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

// Handles of effect buffers, tunes and tune playings. 0 is "none".
using EffectBuffer = int;
using Tune = int;
using TunePlaying = int;
inline constexpr int kNoHandle = 0;

// Key codes of the key-down event that the game acts on.
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyDown = 40;
// Character codes of the key-press event with special meaning.
inline constexpr int kCharBackspace = 8;
inline constexpr int kCharEnter = 13;
inline constexpr int kCharEscape = 27;

struct InputEvent {
  enum class Kind : std::uint8_t {
    KeyDown,   // code: a key code (13 Enter, 27 Escape, 38 Up, 40 Down)
    KeyPress,  // code: a Unicode code point; Enter, Backspace and Escape
               // come as 13, 8 and 27 right after their key-down
    Close,     // the window is being closed (the unload event)
  };
  Kind kind = Kind::KeyDown;
  char32_t code = 0;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class DeviceFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Device {
 public:
  virtual ~Device() = default;

  // ---- Platform --------------------------------------------------------
  // Seeds the random source from the clock.
  virtual void Randomize() = 0;
  // A fresh uniform number in [0, 1), single precision.
  virtual float Rnd() = 0;
  // Milliseconds since some start, as a 32-bit count that wraps after 49.7
  // days. Callers take differences in unsigned 32-bit arithmetic.
  virtual std::uint32_t TickCount() = 0;
  // Takes the next pending window event, oldest first; false when none is
  // left. Never blocks.
  virtual bool PollEvent(InputEvent& event) = 0;
  // Name input on or off. On while a name is entered: the desktop's input
  // method sees the keys, so a name can be written in kana or kanji, and its
  // candidate window goes by the name field, the box from (x1, y1) to
  // (x2, y2) of the 640 x 480 screen; a key it takes for its composition is
  // not an event of the game. Off (from the start, and everywhere else in the
  // game): no input method sees the keys, and a typed character is the one
  // the keyboard layout and Shift make of the key.
  virtual void SetNameInput(bool on, int x1, int y1, int x2, int y2) = 0;
  // Modal box with a warning icon and an OK button; returns when closed.
  // Texts are UTF-8. Also written to standard error.
  virtual void ShowWarning(const std::string& title, const std::string& message) = 0;
  // The platform's error box for a failure before (or outside) the game's
  // traps, such as a data file that cannot be read. Needs no window; also
  // written to standard error.
  virtual void ReportError(const std::string& message) = 0;

  // ---- Music (tunes are MIDI files) -------------------------------------
  // Creates the music loader and performance, initialises it on the default
  // port with automatic instrument download.
  virtual void CreateMusicPerformance() = 0;
  // Loads a tune from a file path. Loading the same path again gives the same
  // tune (the loader keeps what it loaded). Throws when the file is missing
  // or is not a tune.
  virtual Tune LoadTune(const std::string& path) = 0;
  // The tune plays repeats + 1 times when next started.
  virtual void SetRepeats(Tune tune, int repeats) = 0;
  // Starts a tune at once as the only tune playing; returns its playing.
  virtual TunePlaying PlayTune(Tune tune) = 0;
  // Stops the playing of a tune at once. Either handle may be none; stopping
  // what is not playing does nothing.
  virtual void StopTune(Tune tune, TunePlaying playing) = 0;
  // The performance's housekeeping request with the given argument (0 after
  // every stop that precedes a switch of tunes). No audible effect.
  virtual void InvalidateMusic(int argument) = 0;
  // Master volume in hundredths of a decibel: 968 is 2 dB louder than 768.
  virtual void SetMasterVolume(int hundredthsOfDb) = 0;
  // Closes the performance down; no tune plays afterwards.
  virtual void CloseMusic() = 0;

  // ---- Window, display and effects --------------------------------------
  // Shows the borderless, centred window captioned "Tavrin", pointer hidden.
  virtual void ShowWindow() = 0;
  // Switches the display to the game's 640 x 480 screen, full screen.
  virtual void SwitchDisplayMode() = 0;
  // Opens the sound device for effects.
  virtual void OpenSoundDevice() = 0;
  // Creates an effect buffer from a WAV file; each buffer plays on its own
  // channel, so an effect never overlaps itself. Throws when unreadable.
  virtual EffectBuffer LoadEffect(const std::string& path) = 0;
  // Stops the effect, rewinds it and plays it once from its start.
  virtual void RestartEffect(EffectBuffer effect) = 0;
  // Creates the flipping surfaces; drawing is possible from here on.
  virtual void CreateSurfaces() = 0;
  // Gives the display back to the desktop (shut-down).
  virtual void RestoreDisplayMode() = 0;
  // Releases every device object (shut-down, after the music is closed).
  virtual void Release() = 0;

  // ---- Drawing on the back buffer (640 x 480, origin top left) ----------
  // Fore colour, fill colour and font size stay as set, across frames.
  // Fills the whole back buffer with black.
  virtual void ClearBackBuffer() = 0;
  // Font size in points (at 96 dpi: 12 points are 16 pixels high, a full-width
  // character 16 pixels wide, a half-width one 8). Any size from 1 up.
  virtual void SetFontSize(int points) = 0;
  // The size last set, as set.
  virtual int FontSize() const = 0;
  // Colour of text, lines, circles and box outlines.
  virtual void SetForeColor(Rgb colour) = 0;
  // Colour inside boxes.
  virtual void SetFillColor(Rgb colour) = 0;
  // Text in the fore colour and font size, its top-left corner at (x, y);
  // no background. Positions may lie off the screen.
  virtual void DrawText(int x, int y, std::u32string_view text) = 0;
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  // A box from (x1, y1) to (x2, y2): filled in the fill colour, outlined in
  // the fore colour.
  virtual void DrawBox(int x1, int y1, int x2, int y2) = 0;
  // A circle outline of the given radius around (x, y).
  virtual void DrawCircle(int x, int y, int radius) = 0;
  // Shows the back buffer; returns once the display has taken it. Paces the
  // game at no more than 60 frames a second.
  virtual void Flip() = 0;
};

}  // namespace tavrin
