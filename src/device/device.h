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

// Handles of sound effects, tunes and tune playings. 0 is "none".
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
  // A box with a warning sign, the title and message, and an OK button, over
  // the game; returns when the player has closed it. Texts are UTF-8. Also
  // written to standard error as one line.
  virtual void ShowWarning(const std::string& title, const std::string& message) = 0;
  // An error box for a failure before the game's traps are armed, or outside
  // them, such as a data file that cannot be read: works with no window
  // shown; returns when closed. Also written to standard error as one line.
  virtual void ReportError(const std::string& message) = 0;

  // ---- Music (tunes are MIDI files) -------------------------------------
  // Makes music possible: from here on tunes can be loaded and played.
  // Throws when this machine cannot play tunes (the game then shows its music
  // dialog and ends).
  virtual void OpenMusic() = 0;
  // A tune from a MIDI file. The same path again gives the same tune, without
  // reading the file again. Throws when the file is missing or is not a tune.
  virtual Tune LoadTune(const std::string& path) = 0;
  // The tune plays repeats + 1 times when next started.
  virtual void SetRepeats(Tune tune, int repeats) = 0;
  // Starts a tune at once as the only tune playing; returns its playing.
  virtual TunePlaying PlayTune(Tune tune) = 0;
  // Stops the playing of a tune at once. Either handle may be none; stopping
  // what is not playing does nothing.
  virtual void StopTune(Tune tune, TunePlaying playing) = 0;
  // Master volume in hundredths of a decibel: 968 is 2 dB louder than 768.
  virtual void SetMasterVolume(int hundredthsOfDb) = 0;
  // Ends music (shut-down): no tune plays afterwards.
  virtual void CloseMusic() = 0;

  // ---- Window, display and effects --------------------------------------
  // Shows the borderless, centred window captioned "Tavrin", pointer hidden.
  virtual void ShowWindow() = 0;
  // Gives the display to the game's 640 x 480 screen, full screen (or a
  // window, where the player asked for one). After ShowWindow.
  virtual void TakeOverDisplay() = 0;
  // Makes sound effects possible: from here on effects can be loaded.
  virtual void OpenSoundDevice() = 0;
  // A sound effect from a WAV file. Each effect plays on a channel of its
  // own, so it never overlaps itself. Throws when the file cannot be read.
  virtual EffectBuffer LoadEffect(const std::string& path) = 0;
  // Stops the effect, rewinds it and plays it once from its start.
  virtual void RestartEffect(EffectBuffer effect) = 0;
  // Makes the screen ready: the drawing operations below work from here on
  // and throw before. After ShowWindow.
  virtual void OpenScreen() = 0;
  // Gives the display back to the desktop and takes the game off it
  // (shut-down).
  virtual void GiveBackDisplay() = 0;
  // Lets go of the window, the screen and the sound (shut-down, after
  // CloseMusic); nothing of the device is used afterwards.
  virtual void Release() = 0;

  // ---- Drawing the game's 640 x 480 screen (origin top left) --------------
  // What is drawn shows at the next Flip. Fore colour, fill colour and font
  // size stay as set, across frames.
  // Fills the whole screen with black.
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
  // Shows the frame drawn since the last Flip; returns once the display has
  // it. Paces the game at no more than 60 frames a second.
  virtual void Flip() = 0;
};

}  // namespace tavrin
