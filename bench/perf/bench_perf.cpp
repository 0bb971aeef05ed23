// In-process figures of the real backend (SdlDevice) beside the recording
// one, for bench/perf/run.sh:
//
//   bench_perf startup [runs]              SdlDevice + Form1 to the first flip,
//                                          each device step of the start-up timed
//   bench_perf frames [frames] [backend]   CPU per frame in each screen state
//   bench_perf callgrind [frames] backend  the same tour, each state's frames
//                                          marked for valgrind --tool=callgrind
//
// backend: sdl, recording or both (default both). Each Form1 runs on a temp
// copy of the built program folder with the shipped, empty ranking. One
// script walks both backends through the same screens (ScriptedDevice): a
// 10-question challenge with its name entry, intro, genre, question, typing,
// result and both rankings, plus a typing frame with every spark and warp dot
// live. The clock stands still while a state is measured, so the state lasts.
//
// Besides readable lines, every figure is printed as "RESULT key value" for
// run.sh to gather. No figure is checked against anything: this reports.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TAVRIN_HAVE_CALLGRIND 1
#endif

#include "bench/common/bench_common.h"
#include "bench/common/fill_effects.h"
#include "scripted_device.h"
#include "device/recording/recording_device.h"
#include "device/sdl/sdl_device.h"
#include "shell/form1.h"


namespace tavrin::bench {
namespace {

// A copy of the built program with the shipped ranking (empty), so a result
// always makes new records.
ProgramCopy ShippedProgram() {
  return ProgramCopy("tavrin-perf", std::string(TAVRIN_BINARY_DIR) + "/tavrin",
                     std::string(TAVRIN_SOURCE_DIR) + "/data/rank.txt");
}

void Result(const std::string& key, double value) { std::printf("RESULT %s %.6g\n", key.c_str(), value); }

// ---- Start-up ---------------------------------------------------------------

void StartUp(int runs) {
  std::printf("Start-up in process: SdlDevice + Form1 to the first flip (%d runs)\n", runs);
  const ProgramCopy copy = ShippedProgram();
  std::vector<double> totals;
  std::map<std::string, std::vector<double>> steps;
  for (int run = 0; run < runs; ++run) {
    const double t0 = NowMs();
    std::unique_ptr<Device> sdl = MakeSdlDevice();
    const double t1 = NowMs();
    ScriptedDevice dev(*sdl);
    dev.Timing(true);
    Form1 form(dev, copy.Path());
    if (form.Start() || form.Frame()) throw std::runtime_error("the program ended during start-up");
    const double t2 = NowMs();
    totals.push_back(t2 - t0);
    std::printf("  run %d: %.1f ms (device %.1f;", run + 1, t2 - t0, t1 - t0);
    double inSteps = 0;
    for (const auto& [what, ms] : dev.Times()) {
      std::printf(" %s %.1f", what.c_str(), ms);
      steps[what].push_back(ms);
      inSteps += ms;
    }
    std::printf("; game code and files %.1f)%s\n", t2 - t1 - inSteps,
                run == 0 ? "  cold: fontconfig asked, libraries paged in" : "");
    steps["GameCodeAndFiles"].push_back(t2 - t1 - inSteps);
    dev.Timing(false);
  }
  std::printf("  first run %.1f ms, median %.1f ms\n", totals.front(), Median(totals));
  Result("startup.inprocess.first_ms", totals.front());
  Result("startup.inprocess.median_ms", Median(totals));
  std::printf("  medians by step:");
  for (const auto& [what, ms] : steps) std::printf(" %s %.1f", what.c_str(), Median(ms));
  std::printf("\n\n");
  for (const auto& [what, ms] : steps) Result("startup.inprocess.step." + what + "_ms", Median(ms));
}

// ---- The tour of the screens ----------------------------------------------------

struct Sample {
  double threadMs, processMs, wallMs;
};

// What the tour does with a state's frames: the clock figures or callgrind marks.
using Measurer = std::function<void(const std::string& state, int frames,
                                    const std::function<void(int)>& beforeFrame)>;

class Tour {
 public:
  Tour(Form1& form, ScriptedDevice& dev) : form_(form), dev_(dev) {}

  GameState& g() { return form_.State(); }

  void Frame() {
    if (auto status = form_.Frame()) {
      throw std::runtime_error("the program ended with status " + std::to_string(*status));
    }
  }

  // The rest of the line but the last `keep` characters, typed at once, the
  // clock moving 150 ms a key.
  void TypeLine(int keep) {
    const std::u32string& line = g().RomajiText[g().CurrentQuestion];
    const int end = static_cast<int>(line.size()) - keep;
    for (int i = g().TypedPos; i < end; ++i) dev_.KeyPress(line[i]);
    dev_.Advance(150 * std::max(0, end - static_cast<int>(g().TypedPos)));
  }

  // Plays on until the given state, typing each line at once. A state set by
  // a frame's work is first drawn in the next frame, which is what a
  // measurement then starts with.
  void PlayUntil(Screen wanted) {
    for (int guard = 0; g().ScreenState != wanted; ++guard) {
      if (guard > 500) throw std::runtime_error("the game never reached the state wanted");
      switch (g().ScreenState) {
        case Screen::Typing: TypeLine(0); break;
        case Screen::GameIntro:
        case Screen::ShowGenre:
        case Screen::ShowQuestion: dev_.Advance(1600); break;
        default: break;
      }
      Frame();
    }
  }

  void Run(const Measurer& measure, int frames) {
    auto none = [](int) {};
    measure("Title", frames, none);

    dev_.KeyDown(kKeyDown);  // the 10-question challenge
    Frame();
    dev_.PressEnter();
    for (char32_t c : std::u32string(U"PERF")) dev_.KeyPress(c);
    measure("NameEntry", frames, none);

    dev_.Advance(1000);
    dev_.PressEnter();
    measure("GameIntro", frames, none);
    if (g().ScreenState != Screen::GameIntro) throw std::runtime_error("no game intro");

    PlayUntil(Screen::ShowGenre);  // by way of NextQuestion
    measure("ShowGenre", frames, none);
    PlayUntil(Screen::ShowQuestion);
    measure("ShowQuestion", frames, none);
    PlayUntil(Screen::Typing);
    measure("Typing", frames, none);

    // A correct key every fourth frame (sparks thrown, the hit sound), never
    // finishing the line; then a wrong key every fourth frame (the miss flash
    // over the whole screen, the miss sound).
    const std::u32string line = g().RomajiText[g().CurrentQuestion];
    measure("Typing+keys", frames, [&](int i) {
      if (i % 4 == 0 && g().TypedPos + 1 < static_cast<int>(line.size())) {
        dev_.KeyPress(line[g().TypedPos]);
      }
    });
    const int hits = g().CorrectCount;
    measure("Typing+misses", frames, [&](int i) {
      if (i % 4 == 0) dev_.KeyPress(U'#');
    });
    if (hits == 0 || g().MissCount == 0) throw std::runtime_error("the keys were neither hits nor misses");
    // Every spark and warp dot live over the typing screen, set afresh every
    // 20th frame and moving in between, so the whole screen changes.
    const auto sparks = g().SparkPool;
    measure("Typing+effects", frames, [&](int i) {
      if (i % 20 == 0) FillEveryEffect(g());
    });
    g().WarpOn = kFalse;
    g().SparkPool = sparks;

    PlayUntil(Screen::Result);
    measure("Result", frames, none);
    dev_.PressEnter();
    measure("Ranking10", frames, none);
    if (g().ScreenState != Screen::Ranking10) throw std::runtime_error("no ranking");
    dev_.KeyDown(kKeyDown);
    measure("Ranking20", frames, none);
  }

 private:
  Form1& form_;
  ScriptedDevice& dev_;
};

// One backend: a fresh device, Form1 started, the tour run with `measure`.
void OnBackend(const std::string& backend, const ProgramCopy& copy,
               const std::function<Measurer(Tour&)>& makeMeasurer, int frames,
               const std::function<void()>& beforeStart = [] {}) {
  beforeStart();
  std::unique_ptr<Device> inner;
  RecordingDevice* recording = nullptr;
  if (backend == "sdl") {
    inner = MakeSdlDevice();
  } else {
    auto r = std::make_unique<RecordingDevice>();
    recording = r.get();
    inner = std::move(r);
  }
  ScriptedDevice dev(*inner);
  // The log would otherwise grow without end.
  if (recording) dev.AfterFlip([recording] { recording->ClearLog(); });
  Form1 form(dev, copy.Path());
  if (form.Start()) throw std::runtime_error("start-up ended the program on " + backend);
  Tour tour(form, dev);
  tour.Run(makeMeasurer(tour), frames);
  inner->Release();
}

void Frames(int frames, const std::vector<std::string>& backends) {
  const ProgramCopy copy = ShippedProgram();
  for (const std::string& backend : backends) {
    std::printf("CPU per frame on %s, %d frames a state; first = the frame that enters it\n",
                backend.c_str(), frames);
    std::printf("  %-15s %9s %9s %9s %11s %9s\n", "state", "first", "mean", "max", "process", "wall");
    std::printf("  %-15s %9s %9s %9s %11s %9s\n", "", "thread ms", "thread ms", "thread ms",
                "mean ms", "mean ms");
    OnBackend(backend, copy, [&](Tour& tour) -> Measurer {
      return [&tour, backend](const std::string& state, int n, const std::function<void(int)>& before) {
        std::vector<Sample> samples;
        for (int i = 0; i < n; ++i) {
          before(i);
          const double t0 = ClockMs(CLOCK_THREAD_CPUTIME_ID), p0 = ClockMs(CLOCK_PROCESS_CPUTIME_ID),
                       w0 = NowMs();
          tour.Frame();
          samples.push_back({ClockMs(CLOCK_THREAD_CPUTIME_ID) - t0,
                             ClockMs(CLOCK_PROCESS_CPUTIME_ID) - p0, NowMs() - w0});
        }
        double thread = 0, process = 0, wall = 0, worst = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
          thread += samples[i].threadMs;
          process += samples[i].processMs;
          wall += samples[i].wallMs;
          worst = std::max(worst, samples[i].threadMs);
        }
        const double steady = static_cast<double>(samples.size() - 1);
        std::printf("  %-15s %9.4f %9.4f %9.4f %11.4f %9.3f\n", state.c_str(), samples[0].threadMs,
                    thread / steady, worst, process / steady, wall / steady);
        const std::string key = "frame." + backend + "." + state + ".";
        Result(key + "first_thread_ms", samples[0].threadMs);
        Result(key + "thread_ms", thread / steady);
        Result(key + "max_thread_ms", worst);
        Result(key + "process_ms", process / steady);
      };
    }, frames);
    std::printf("\n");
  }
}

void Callgrind(int frames, const std::string& backend) {
#ifndef TAVRIN_HAVE_CALLGRIND
  throw std::runtime_error("built without valgrind/callgrind.h");
#else
  const ProgramCopy copy = ShippedProgram();
  std::printf("callgrind marks on %s: the start-up; per state the frame that enters it, then %d\n",
              backend.c_str(), frames);
  auto dump = [&backend](const std::string& what, int count) {
    const std::string mark = backend + "/" + what + "/" + std::to_string(count);
    CALLGRIND_DUMP_STATS_AT(mark.c_str());
  };
  OnBackend(
      backend, copy,
      [&](Tour& tour) -> Measurer {
        dump("StartUp", 1);  // device, Form1 and Start(), the first frame not yet drawn
        return [&tour, dump](const std::string& state, int n, const std::function<void(int)>& before) {
          CALLGRIND_ZERO_STATS;
          before(0);
          tour.Frame();
          dump(state + ".first", 1);
          for (int i = 1; i <= n; ++i) {
            before(i);
            tour.Frame();
          }
          dump(state, n);
        };
      },
      frames, [] { CALLGRIND_ZERO_STATS; });
#endif
}

std::vector<std::string> Backends(const char* arg) {
  const std::string which = arg ? arg : "both";
  if (which == "both") return {"sdl", "recording"};
  if (which == "sdl" || which == "recording") return {which};
  throw std::runtime_error("backend is sdl, recording or both, not " + which);
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  using namespace tavrin::bench;
  const std::string mode = argc > 1 ? argv[1] : "";
  auto number = [&](int index, int otherwise) {
    return argc > index ? std::max(2, std::atoi(argv[index])) : otherwise;
  };
  try {
    if (mode == "startup") {
      StartUp(number(2, 5));
    } else if (mode == "frames") {
      Frames(number(2, 120), Backends(argc > 3 ? argv[3] : nullptr));
    } else if (mode == "callgrind" && argc > 3) {
      Callgrind(number(2, 10), Backends(argv[3]).front());
    } else {
      std::fprintf(stderr,
                   "usage: bench_perf startup [runs] | frames [frames] [sdl|recording|both] |"
                   " callgrind frames sdl|recording\n");
      return 2;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_perf: %s\n", e.what());
    return 1;
  }
  return 0;
}
