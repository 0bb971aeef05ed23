// Reports what the effects cost per frame with all 153 sparks and all 50
// warp dots live: the spark and warp steps alone, the frame's drawing (clear,
// font, effects) and the flip, on a device that does nothing (the effects'
// own work), on the recording backend, and on the SDL backend when it can
// open (its flip renders the frame and paces to 60 frames a second).
//
//   bench_effects [frames]      (default 5000)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/fill_effects.h"
#include "device/recording/recording_device.h"
#include "device/sdl/sdl_device.h"
#include "effects/sparks.h"
#include "effects/warp.h"
#include "state/game_state.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;

// A device that takes every call and does nothing: what remains is the
// effects' own work.
class NullDevice final : public Device {
 public:
  void Randomize() override {}
  float Rnd() override { return 0.5f; }
  std::uint32_t TickCount() override { return 0; }
  bool PollEvent(InputEvent&) override { return false; }
  void SetNameInput(bool, int, int, int, int) override {}
  void ShowWarning(const std::string&, const std::string&) override {}
  void ReportError(const std::string&) override {}
  void OpenMusic() override {}
  Tune LoadTune(const std::string&) override { return kNoHandle; }
  void SetRepeats(Tune, int) override {}
  TunePlaying PlayTune(Tune) override { return kNoHandle; }
  void StopTune(Tune, TunePlaying) override {}
  void SetMasterVolume(int) override {}
  void CloseMusic() override {}
  void ShowWindow() override {}
  void TakeOverDisplay() override {}
  void OpenSoundDevice() override {}
  EffectBuffer LoadEffect(const std::string&) override { return kNoHandle; }
  void RestartEffect(EffectBuffer) override {}
  void OpenScreen() override {}
  void GiveBackDisplay() override {}
  void Release() override {}
  void ClearBackBuffer() override {}
  void SetFontSize(int points) override { size_ = points; }
  int FontSize() const override { return size_; }
  void SetForeColor(Rgb) override {}
  void SetFillColor(Rgb) override {}
  void DrawText(int, int, std::u32string_view) override {}
  void DrawLine(int, int, int, int) override {}
  void DrawBox(int, int, int, int) override {}
  void DrawCircle(int, int, int) override {}
  void Flip() override {}

 private:
  int size_ = 12;
};

struct Figures {
  double mean, median, p99;  // microseconds
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  double sum = 0;
  for (double v : us) sum += v;
  return {sum / us.size(), us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

double Micro(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void Run(const char* name, Device& dev, int frames, RecordingDevice* recording) {
  GameState g;
  g.Dx = &dev;
  bench::FillEveryEffect(g);
  const auto sparks = g.SparkPool;
  const auto dots = g.WarpDots;

  std::vector<double> step, drawing, flip;
  step.reserve(frames);
  drawing.reserve(frames);
  flip.reserve(frames);
  for (int f = 0; f < frames; ++f) {
    // Put everything back each frame, so all 153 + 50 stay live.
    g.SparkPool = sparks;
    g.WarpDots = dots;
    const auto start = Clock::now();
    dev.ClearBackBuffer();
    dev.SetFontSize(12);
    const auto effectsStart = Clock::now();
    MoveAndDrawSparks(g);
    MoveAndDrawWarp(g);
    const auto effectsEnd = Clock::now();
    dev.Flip();
    const auto end = Clock::now();
    step.push_back(Micro(effectsEnd - effectsStart));
    drawing.push_back(Micro(effectsEnd - start));
    flip.push_back(Micro(end - effectsEnd));
    if (recording) recording->ClearLog();  // the log would otherwise grow without end
  }
  const struct {
    const char* what;
    Figures figures;
  } rows[] = {{"effects step", Summarise(step)},
              {"drawing", Summarise(drawing)},
              {"flip", Summarise(flip)}};
  for (const auto& row : rows) {
    std::printf("%-10s %-13s mean %9.2f us  median %9.2f us  p99 %9.2f us\n", name, row.what,
                row.figures.mean, row.figures.median, row.figures.p99);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
  std::printf("effects: %d frames, %d sparks and %d warp dots live in each\n", frames,
              tavrin::kSparkSlots, tavrin::kWarpDots);

  NullDevice null;
  Run("null", null, frames, nullptr);

  tavrin::RecordingDevice recording;
  Run("recording", recording, frames, &recording);

  try {
    std::unique_ptr<tavrin::Device> sdl = tavrin::MakeSdlDevice();
    sdl->ShowWindow();
    sdl->TakeOverDisplay();
    sdl->OpenScreen();
    Run("sdl", *sdl, frames, nullptr);
    sdl->Release();
  } catch (const std::exception& e) {
    std::printf("sdl        skipped: %s\n", e.what());
  }
  return 0;
}
