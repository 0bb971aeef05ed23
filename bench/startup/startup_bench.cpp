// Start-up and frame cost of the real backend, against the targets: the first
// frame within 150 ms of start, a title frame under 1 ms of CPU.
//
//   1. In process: SdlDevice + Form1 on a temp copy of the built program
//      folder, timing construction, Start() and the first Frame().
//   2. End to end: the built program spawned under $DISPLAY, timed until its
//      window "Tavrin" is mapped, then asked to close.
//   3. CPU per frame over a few hundred title frames, on SdlDevice and on
//      RecordingDevice, and for a frame of ten texts drawn straight on the
//      device (what a title frame draws, whatever the title screen does yet).
//
// Run under a display, e.g.:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/bench/startup/bench_startup
// An argument "startup" or "frames" runs only parts 1-2 or part 3.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/bench_common.h"
#include "device/recording/recording_device.h"
#include "device/sdl/sdl_device.h"
#include "shell/form1.h"

#ifdef TAVRIN_BENCH_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "bench/common/x_close.h"
#endif

// environ is handed to posix_spawn so the spawned program gets this process's environment,
// including the SDL_AUDIODRIVER set just before each spawn.
extern char** environ;

using tavrin::Device;
using tavrin::Form1;
using namespace tavrin::bench;

namespace {

// Report prints each figure as a ratio to its target: 75 ms against the 150 ms first-frame target
// prints 0.500x, and anything above 1 misses it.
constexpr double kFirstFrameTargetMs = 150.0;
constexpr double kFrameCpuTargetMs = 1.0;
constexpr int kStartRuns = 5;
constexpr int kFrames = 300;
// Warm frames run before any clock is read, so first-use costs stay out of the per-frame averages.
constexpr int kWarmFrames = 30;

// Adds user and system CPU time of the whole process in milliseconds: 1 s plus 250000 µs of user
// time and no system time gives 1250 ms.
double RusageMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

void Report(const char* what, double ms, double target) {
  std::printf("  %-44s %9.4f ms   %6.3fx the %g ms target\n", what, ms, ms / target, target);
}

// ---- 1. In process ----------------------------------------------------------

void StartUpInProcess(const ProgramCopy& copy) {
  std::printf("1. Start-up to the first flip, in process (SdlDevice + Form1)\n");
  std::vector<double> make, start, frame, total;
  // Each run builds a fresh device and Form1; the first run is reported on its own as the cold
  // start, and all runs feed the medians.
  for (int run = 0; run < kStartRuns; ++run) {
    const double t0 = NowMs();
    std::unique_ptr<Device> device = tavrin::MakeSdlDevice();
    const double t1 = NowMs();
    Form1 form(*device, copy.Path());
    // Start() and Frame() return a status only when the program would end. Returning at once also
    // keeps the Report calls below from reading empty vectors.
    if (auto status = form.Start()) {
      std::printf("  start-up ended the program with status %d\n", *status);
      return;
    }
    const double t2 = NowMs();
    if (auto status = form.Frame()) {
      std::printf("  the first frame ended the program with status %d\n", *status);
      return;
    }
    const double t3 = NowMs();
    make.push_back(t1 - t0);
    start.push_back(t2 - t1);
    frame.push_back(t3 - t2);
    // The total spans device creation to the end of the first Frame(), the span held against the
    // 150 ms target.
    total.push_back(t3 - t0);
    std::printf("  run %d: device %.1f ms, Start() %.1f ms, first Frame() %.1f ms, total %.1f ms%s\n",
                run + 1, t1 - t0, t2 - t1, t3 - t2, t3 - t0,
                run == 0 ? "  (cold: asks fontconfig for the font)" : "");
  }
  Report("first run, device to first flip", total.front(), kFirstFrameTargetMs);
  Report("median of all runs", Median(total), kFirstFrameTargetMs);
  std::printf("  medians: device %.1f ms, Start() %.1f ms, first Frame() %.1f ms\n\n", Median(make),
              Median(start), Median(frame));
}

// ---- 2. End to end ------------------------------------------------------------

#ifdef TAVRIN_BENCH_X11
bool IsTavrinWindow(Display* display, Window window) {
  // XFetchName returns zero and leaves name null for an unnamed window; any name it gives is freed
  // with XFree whether or not it matches.
  char* name = nullptr;
  const bool match = XFetchName(display, window, &name) && name && std::string(name) == "Tavrin";
  if (name) XFree(name);
  return match;
}

void StartUpEndToEnd(const ProgramCopy& copy) {
  std::printf("2. End to end: spawn the program until its window is mapped\n");
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::printf("  skipped: no X display (set DISPLAY or run under xvfb-run)\n\n");
    return;
  }
  const std::string program = copy.Path() + "/tavrin";
  std::vector<double> mapped;
  for (int run = 0; run < kStartRuns; ++run) {
    // Asking for SubstructureNotify on the root delivers MapNotify for top-level windows. XSync
    // waits until the server has taken the selection, so a map made soon after the spawn is not
    // missed.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    // The final 0 keeps any SDL_AUDIODRIVER the caller already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const double t0 = NowMs();
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
      std::printf("  cannot start %s\n", program.c_str());
      break;
    }
    Window window = 0;
    double t1 = 0;
    // Polls for up to 10 s, draining pending events and sleeping 200 µs between empty passes, so
    // t1 can lag the real map by about one sleep.
    while (!window && NowMs() - t0 < 10000) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && IsTavrinWindow(display, event.xmap.window)) {
          t1 = NowMs();
          window = event.xmap.window;
        }
      }
      if (!window) usleep(200);
    }
    // A mapped window is asked to close and its time kept. If no window appeared within 10 s, the
    // program gets SIGTERM and the run prints -1 ms.
    if (window) {
      mapped.push_back(t1 - t0);
      AskToClose(display, window);
    } else {
      kill(pid, SIGTERM);
    }
    // waitpid reaps the child in both cases before the next run starts, so runs never overlap; an
    // end by signal prints status -1.
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("  run %d: window mapped after %.1f ms; closed, exit status %d\n", run + 1,
                window ? t1 - t0 : -1.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  XCloseDisplay(display);
  // The median covers only the runs whose window was mapped.
  if (!mapped.empty()) Report("median spawn to mapped window", Median(mapped), kFirstFrameTargetMs);
  std::printf("\n");
}
#else
void StartUpEndToEnd(const ProgramCopy&) {
  std::printf("2. End to end: skipped (built without X11)\n\n");
}
#endif

// ---- 3. CPU per frame --------------------------------------------------------

struct FrameCost {
  // Per-frame averages over the measured frames: wall clock, CPU of the whole process, CPU of the
  // calling thread, and getrusage user+sys.
  double wallMs, processCpuMs, threadCpuMs, rusageMs;
};

// frame returns false to stop; a stop during warm-up or measurement yields an all-zero FrameCost
// instead of a partial average.
FrameCost Measure(int frames, const std::function<bool()>& frame) {
  for (int i = 0; i < kWarmFrames; ++i) {
    if (!frame()) return {};
  }
  const double w0 = NowMs(), p0 = ClockMs(CLOCK_PROCESS_CPUTIME_ID),
               t0 = ClockMs(CLOCK_THREAD_CPUTIME_ID), r0 = RusageMs();
  for (int i = 0; i < frames; ++i) {
    if (!frame()) return {};
  }
  // Each clock's difference is divided by the frame count: 150 ms of thread CPU over 300 frames
  // gives 0.5 ms, or 0.500x the 1 ms target.
  return {(NowMs() - w0) / frames, (ClockMs(CLOCK_PROCESS_CPUTIME_ID) - p0) / frames,
          (ClockMs(CLOCK_THREAD_CPUTIME_ID) - t0) / frames, (RusageMs() - r0) / frames};
}

void PrintCost(const char* what, const FrameCost& c) {
  std::printf("  %s\n", what);
  // Frames a second come from wall time, so 0.25 ms a frame prints 4000; the all-zero cost of a
  // stopped run prints 0 instead of dividing by zero.
  std::printf("    wall %.4f ms a frame (%.0f frames a second)\n", c.wallMs,
              c.wallMs > 0 ? 1000.0 / c.wallMs : 0.0);
  Report("CPU, game thread", c.threadCpuMs, kFrameCpuTargetMs);
  // Process CPU also counts the process's other threads, so it can be higher than the game
  // thread's figure.
  Report("CPU, whole process (renderer, music)", c.processCpuMs, kFrameCpuTargetMs);
  std::printf("    getrusage user+sys %.4f ms a frame\n", c.rusageMs);
}

// What a title frame draws, give or take: ten texts in several sizes and
// colours, the bank's title large.
void TenTexts(Device& dev, int frame) {
  dev.ClearBackBuffer();
  dev.SetFontSize(12);
  // The banner's x moves one pixel left each frame from 700 to -699 and wraps every 1400 frames:
  // frame 0 is at 700, frame 700 at 0.
  const int scroll = 700 - (frame % 1400);
  dev.SetFontSize(41);
  // The red channel wraps in uint8: frame 100 gives 300, stored as 44, so the title colour changes
  // every frame.
  dev.SetForeColor({static_cast<std::uint8_t>(frame * 3), 200, 255});
  dev.DrawText(120, 100, U"タイピング練習問題集");
  dev.SetFontSize(12);
  dev.SetForeColor({255, 255, 255});
  dev.DrawText(260, 170, U"問題数：１２３問");
  dev.SetFontSize(24);
  dev.DrawText(240, 240, U"練習ゲーム");
  dev.DrawText(240, 280, U"１０問チャレンジ");
  dev.DrawText(240, 320, U"２０問チャレンジ");
  dev.DrawText(240, 360, U"ランキング");
  dev.SetForeColor({255, 255, 0});
  // The arrow moves down one 40-pixel menu row every 60 frames across the four entries: frame 130
  // gives 130/60 = 2, 2 % 4 = 2, y = 320.
  dev.DrawText(200, 240 + 40 * (frame / 60 % 4), U"→");
  dev.SetFontSize(12);
  dev.SetForeColor({255, 255, 255});
  dev.DrawText(200, 440, U"↑↓:選択　Enter:決定　Esc:終了");
  dev.DrawText(scroll, 460, U"ローマ字入力でタイピングの練習をしよう！　Tavrin typing trainer");
  dev.DrawText(560, 2, U"Ver 1.06");
  dev.Flip();
}

// Each device gets its own scope, so the SDL device and its Form1 are destroyed before the
// recording pair is built.
void FrameCpu(const ProgramCopy& copy) {
  std::printf("3. CPU per frame, %d frames after %d to warm up\n", kFrames, kWarmFrames);
  {
    std::unique_ptr<Device> device = tavrin::MakeSdlDevice();
    Form1 form(*device, copy.Path());
    if (form.Start()) {
      std::printf("  start-up ended the program\n");
      return;
    }
    PrintCost("SdlDevice, Form1 title frames (as the title screen draws today)",
              Measure(kFrames, [&] { return !form.Frame(); }));
    // n keeps counting through warm-up and measurement, so the scroll, colour and arrow keep
    // moving over all frames.
    int n = 0;
    PrintCost("SdlDevice, ten texts a frame straight on the device",
              Measure(kFrames, [&] { TenTexts(*device, n++); return true; }));
  }
  {
    tavrin::RecordingDevice device;
    Form1 form(device, copy.Path());
    if (form.Start()) {
      std::printf("  start-up ended the program on the recording device\n");
      return;
    }
    PrintCost("RecordingDevice, Form1 title frames",
              Measure(kFrames, [&] { return !form.Frame(); }));
    int n = 0;
    PrintCost("RecordingDevice, ten texts a frame",
              Measure(kFrames, [&] { TenTexts(device, n++); return true; }));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // An argument other than "startup" or "frames" runs no part, since both checks compare exactly.
  const std::string only = argc > 1 ? argv[1] : "";
  std::printf("Tavrin start-up and frame benchmark (DISPLAY=%s, SDL_VIDEODRIVER=%s, SDL_AUDIODRIVER=%s)\n\n",
              std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)",
              std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "(default)",
              std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "(default)");
  try {
    // One temp copy of the built program folder serves every part. A std::exception from making it
    // or from any part is printed, and the program ends with status 1.
    const ProgramCopy copy("tavrin-bench", std::string(TAVRIN_BINARY_DIR) + "/tavrin");
    if (only.empty() || only == "startup") {
      StartUpInProcess(copy);
      StartUpEndToEnd(copy);
    }
    if (only.empty() || only == "frames") FrameCpu(copy);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_startup: %s\n", e.what());
    return 1;
  }
  return 0;
}
