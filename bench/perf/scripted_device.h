#pragma once
// A Device that hands every call to a real backend (SdlDevice or
// RecordingDevice) but keeps the clock, the keys and the random numbers to
// itself, so one script walks both backends through the same screens: the
// clock moves only when the script says, keys come from a queue, and the
// questions come from a fixed seed. It can also time each call, to break
// the start-up down by device step.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "device/device.h"
#include "device/rnd.h"

namespace tavrin::bench {

class ScriptedDevice final : public Device {
 public:
  explicit ScriptedDevice(Device& inner) : inner_(inner), engine_(20240601) {}

  // ---- Script ------------------------------------------------------------
  void Queue(InputEvent e) { keys_.push_back(e); }
  void KeyDown(int code) { Queue({InputEvent::Kind::KeyDown, static_cast<char32_t>(code)}); }
  void KeyPress(char32_t code) { Queue({InputEvent::Kind::KeyPress, code}); }
  void PressEnter() { KeyDown(kKeyEnter); KeyPress(kCharEnter); }
  void Advance(std::uint32_t ms) { now_ += ms; }
  // After each Flip, e.g. to empty the recording backend's log.
  void AfterFlip(std::function<void()> hook) { afterFlip_ = std::move(hook); }

  // Wall milliseconds spent in each operation while timing is on.
  void Timing(bool on) { timing_ = on; }
  std::map<std::string, double>& Times() { return times_; }

  // ---- Device --------------------------------------------------------------
  void Randomize() override { Timed("Randomize", [&] { inner_.Randomize(); }); }
  float Rnd() override {
    // Same questions on every backend, drawn as both backends draw them.
    return RndFromBits(engine_());
  }
  std::uint32_t TickCount() override { return now_; }
  bool PollEvent(InputEvent& event) override {
    if (!keys_.empty()) {
      event = keys_.front();
      keys_.pop_front();
      return true;
    }
    return inner_.PollEvent(event);  // the window's own events (none expected)
  }
  void SetNameInput(bool on, int x1, int y1, int x2, int y2) override { inner_.SetNameInput(on, x1, y1, x2, y2); }
  void ShowWarning(const std::string& t, const std::string& m) override { inner_.ShowWarning(t, m); }
  void ReportError(const std::string& m) override { inner_.ReportError(m); }

  void OpenMusic() override {
    Timed("OpenMusic", [&] { inner_.OpenMusic(); });
  }
  Tune LoadTune(const std::string& path) override {
    Tune t{};
    Timed("LoadTune", [&] { t = inner_.LoadTune(path); });
    return t;
  }
  void SetRepeats(Tune tune, int repeats) override { inner_.SetRepeats(tune, repeats); }
  TunePlaying PlayTune(Tune tune) override {
    TunePlaying p{};
    Timed("PlayTune", [&] { p = inner_.PlayTune(tune); });
    return p;
  }
  void StopTune(Tune tune, TunePlaying playing) override { inner_.StopTune(tune, playing); }
  void SetMasterVolume(int v) override { inner_.SetMasterVolume(v); }
  void CloseMusic() override { inner_.CloseMusic(); }

  void ShowWindow() override { Timed("ShowWindow", [&] { inner_.ShowWindow(); }); }
  void TakeOverDisplay() override { Timed("TakeOverDisplay", [&] { inner_.TakeOverDisplay(); }); }
  void OpenSoundDevice() override { Timed("OpenSoundDevice", [&] { inner_.OpenSoundDevice(); }); }
  EffectBuffer LoadEffect(const std::string& path) override {
    EffectBuffer b{};
    Timed("LoadEffect", [&] { b = inner_.LoadEffect(path); });
    return b;
  }
  void RestartEffect(EffectBuffer e) override { inner_.RestartEffect(e); }
  void OpenScreen() override { Timed("OpenScreen", [&] { inner_.OpenScreen(); }); }
  void GiveBackDisplay() override { inner_.GiveBackDisplay(); }
  void Release() override { inner_.Release(); }

  void ClearBackBuffer() override { Timed("ClearBackBuffer", [&] { inner_.ClearBackBuffer(); }); }
  void SetFontSize(int points) override { inner_.SetFontSize(points); }
  int FontSize() const override { return inner_.FontSize(); }
  void SetForeColor(Rgb c) override { inner_.SetForeColor(c); }
  void SetFillColor(Rgb c) override { inner_.SetFillColor(c); }
  void DrawText(int x, int y, std::u32string_view text) override {
    Timed("DrawText", [&] { inner_.DrawText(x, y, text); });
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { inner_.DrawLine(x1, y1, x2, y2); }
  void DrawBox(int x1, int y1, int x2, int y2) override { inner_.DrawBox(x1, y1, x2, y2); }
  void DrawCircle(int x, int y, int r) override { inner_.DrawCircle(x, y, r); }
  void Flip() override {
    Timed("Flip", [&] { inner_.Flip(); });
    if (afterFlip_) afterFlip_();
  }

 private:
  template <typename F>
  void Timed(const char* what, F&& call) {
    if (!timing_) {
      call();
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    call();
    times_[what] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }

  Device& inner_;
  std::mt19937 engine_;
  std::deque<InputEvent> keys_;
  std::uint32_t now_ = 100000;
  std::function<void()> afterFlip_;
  bool timing_ = false;
  std::map<std::string, double> times_;
};

}  // namespace tavrin::bench
