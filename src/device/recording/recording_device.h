#pragma once
// A Device for tests: a scripted clock, a scripted queue of key events, a
// seedable random source, and a log of every call, frame by frame. Drawing
// calls carry the fore colour, fill colour and font size they were made with,
// so a test can read back exactly what a frame showed and what it played.

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/utf8.h"

namespace tavrin {

enum class Op : std::uint8_t {
  // platform
  Randomize, ShowWarning, ReportError, SetNameInput,
  // music
  OpenMusic, LoadTune, SetRepeats, PlayTune, StopTune,
  SetMasterVolume, CloseMusic,
  // window, display, effects
  ShowWindow, TakeOverDisplay, OpenSoundDevice, LoadEffect, RestartEffect, OpenScreen,
  GiveBackDisplay, Release,
  // drawing
  ClearBackBuffer, SetFontSize, SetForeColor, SetFillColor, DrawText, DrawLine, DrawBox,
  DrawCircle, Flip,
};

const char* OpName(Op op);

struct Call {
  Op op{};
  int frame = 0;          // flips done before this call
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // positions; DrawCircle: x2 is the radius
  int value = 0;          // font size, repeat count, volume or handle
  int handle = 0;         // tune or effect handle the call is about
  Rgb fore{}, fill{};     // drawing state at the call
  int size = 0;           // font size at the call
  std::u32string text;    // DrawText
  std::string detail;     // file path, message box title and message (UTF-8)
};

// One line, readable in a diff: "text 12 (255,255,255) 200,460 ↑↓:選択..."
std::string Describe(const Call& call);

class RecordingDevice final : public Device {
 public:
  explicit RecordingDevice(std::uint32_t seed = 1);

  // ---- Script ------------------------------------------------------------
  void Queue(InputEvent event) { pending_.push_back(event); }
  void KeyDown(int code) { Queue({InputEvent::Kind::KeyDown, static_cast<char32_t>(code)}); }
  void KeyPress(char32_t code) { Queue({InputEvent::Kind::KeyPress, code}); }
  // Keys as the SDL backend delivers them: Enter and Escape give a key-down
  // and then their key-press; Backspace only its key-press.
  void PressEnter() { KeyDown(kKeyEnter); KeyPress(kCharEnter); }
  void PressEscape() { KeyDown(kKeyEscape); KeyPress(kCharEscape); }
  void PressBackspace() { KeyPress(kCharBackspace); }
  // One key-press per code point of a UTF-8 text.
  void Type(std::string_view utf8);
  void CloseWindow() { Queue({InputEvent::Kind::Close, 0}); }
  std::size_t PendingEvents() const { return pending_.size(); }

  // The clock: its value now, and how far each Flip moves it.
  void SetTime(std::uint32_t ms) { now_ = ms; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  void SetMsPerFlip(std::uint32_t ms) { msPerFlip_ = ms; }
  std::uint32_t Now() const { return now_; }

  // Random numbers: queued values are handed out first, then the seeded source.
  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  void QueueRandom(std::initializer_list<float> values) { randoms_.insert(randoms_.end(), values); }
  int RandomsDrawn() const { return randomsDrawn_; }

  // The next call of this operation throws DeviceFailure.
  void FailNext(Op op) { failNext_.insert(op); }

  // ---- Log -----------------------------------------------------------------
  const std::vector<Call>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  int Flips() const { return flips_; }
  // Calls made during frame n (after n flips, up to and including flip n+1).
  std::vector<Call> FrameCalls(int frame) const;
  // The calls of the last complete frame.
  std::vector<Call> LastFrame() const { return FrameCalls(flips_ - 1); }
  // Drawing calls only (texts, lines, boxes, circles) of a frame.
  std::vector<Call> Drawn(int frame) const;
  // Texts drawn in a frame, in order.
  std::vector<Call> Texts(int frame) const;
  // The first text of a frame equal to the given UTF-8 text.
  std::optional<Call> FindText(int frame, std::string_view utf8) const;
  // Every call with this op, over the whole log.
  std::vector<Call> CallsOf(Op op) const;
  // Sound and music calls of the whole log, described one a line.
  std::vector<std::string> SoundTrail() const;
  // Describe() of each call of a frame.
  std::vector<std::string> DescribeFrame(int frame, bool drawingOnly = true) const;

  // Tune and effect handles, by the file name they were loaded from.
  std::string TuneFile(Tune tune) const;
  std::string EffectFile(EffectBuffer effect) const;
  int MasterVolume() const { return masterVolume_; }
  bool NameInputOn() const { return nameInput_; }
  Tune PlayingTune() const { return playingTune_; }

  // ---- Device --------------------------------------------------------------
  void Randomize() override;
  float Rnd() override;
  std::uint32_t TickCount() override { return now_; }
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
  void SetForeColor(Rgb colour) override;
  void SetFillColor(Rgb colour) override;
  void DrawText(int x, int y, std::u32string_view text) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  void DrawBox(int x1, int y1, int x2, int y2) override;
  void DrawCircle(int x, int y, int radius) override;
  void Flip() override;

 private:
  Call& Record(Op op);
  static void RequireReadable(const std::string& path);

  std::vector<Call> log_;
  std::deque<InputEvent> pending_;
  std::deque<float> randoms_;
  std::mt19937 engine_;
  std::set<Op> failNext_;
  std::vector<std::string> tunes_;    // index + 1 is the handle
  std::vector<std::string> effects_;  // index + 1 is the handle
  std::uint32_t now_ = 100000;
  std::uint32_t msPerFlip_ = 16;
  int flips_ = 0;
  int randomsDrawn_ = 0;
  int fontSize_ = 0;
  Rgb fore_{}, fill_{};
  int nextPlaying_ = 0;
  Tune playingTune_ = kNoHandle;
  int masterVolume_ = 0;
  bool nameInput_ = false;
};

}  // namespace tavrin
