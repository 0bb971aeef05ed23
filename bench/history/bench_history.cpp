// What the history costs, against its targets: a history of 100,000 games
// adds under 5 ms to start-up, and keeping a game costs the frame that ends it
// under 1 ms.
//
//   1. What start-up does for the history on the game's thread (make the
//      keeper) and what its thread later spends reading the tail.
//   2, 3. Start-up to the first flip, in process (Form1 on a temp copy of the
//      built program folder), with no history and with a generated history of
//      100,000 games, and with that file but no history kept (a control:
//      nothing reads the file, so its difference is the machine's noise),
//      runs taking turns; on the SDL backend when there is a display, and on
//      the recording backend. Then how long after start-up began the newest
//      games are ready when asked for at once.
//   4. The frame that ends a game: KeepFinishedGame with a 20-question record
//      (the copy the keeper's thread will write); beside it what that thread
//      then spends on one game (one write with O_APPEND, fdatasync).
//   5. tavrin --stats over the 100,000 games: the whole file read.
//
// Run, e.g.:
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/bench/history/bench_history
// An argument gives another number of games; without a display the SDL part
// is left out.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/common/bench_common.h"
#include "bench/common/history_games.h"
#include "datafiles/history_file.h"
#include "datafiles/history_keeper.h"
#include "datafiles/history_line.h"
#include "device/recording/recording_device.h"
#include "device/sdl/sdl_device.h"
#include "play/key_counting.h"
#include "shell/form1.h"
#include "shell/stats_text.h"

using namespace tavrin;
using namespace tavrin::bench;

namespace {

constexpr double kStartUpTargetMs = 5.0;
constexpr double kFrameTargetMs = 1.0;
constexpr int kRuns = 21;

std::string GenerateHistory(const std::string& file, int games) {
  WriteHistory(file, games);
  char text[96];
  std::snprintf(text, sizeof text, "%d games, %.1f MB", games, std::filesystem::file_size(file) / 1e6);
  return text;
}

void Report(const char* what, double ms, double target) {
  std::printf("  %-58s %9.3f ms   %6.3fx the %g ms target\n", what, ms, ms / target, target);
}

struct StartUp {
  double firstFlipMs = 0;  // Start() and the first Frame(), wall clock
  double threadCpuMs = 0;  // the same, CPU time of the game's thread
  double tailReadyMs = 0;  // from the start of Start() to the newest games ready
};

template <typename MakeDevice>
StartUp StartOnce(const ProgramCopy& copy, MakeDevice make, bool keepHistory = true) {
  std::unique_ptr<Device> device = make();
  Form1 form(*device, copy.Path());
  form.SetProgress({.keepHistory = keepHistory});
  const double t0 = NowMs(), c0 = ClockMs(CLOCK_THREAD_CPUTIME_ID);
  if (form.Start()) throw std::runtime_error("start-up ended the program");
  if (form.Frame()) throw std::runtime_error("the first frame ended the program");
  const double t1 = NowMs(), c1 = ClockMs(CLOCK_THREAD_CPUTIME_ID);
  if (form.State().History) form.State().History->Recent();
  const double t2 = NowMs();
  return {t1 - t0, c1 - c0, t2 - t0};
}

template <typename MakeDevice>
void CompareStartUps(const char* part, const char* backend, const ProgramCopy& copy, const std::string& generated, MakeDevice make) {
  const std::string file = copy.Path() + "/data/" + kHistoryFile;
  const std::string aside = copy.Path() + "/history-aside.jsonl";
  // Three starts in turns: without a history; with the generated one; and,
  // to show what the machine's noise alone makes of such a difference, the
  // same file with no history kept (nothing reads it).
  enum { kBare, kFull, kUnread };
  std::vector<double> wall[3], cpu[3], tail[3];
  auto start = [&](int kind) {
    if (kind == kBare) std::filesystem::rename(file, aside);
    const StartUp s = StartOnce(copy, make, kind != kUnread);
    if (kind == kBare) std::filesystem::rename(aside, file);
    wall[kind].push_back(s.firstFlipMs);
    cpu[kind].push_back(s.threadCpuMs);
    tail[kind].push_back(s.tailReadyMs);
  };
  StartOnce(copy, make);  // the first start reads the font and the sounds from disk
  // The order of the three changes each time, so none gains by its place.
  const int orders[3][3] = {{kBare, kFull, kUnread}, {kFull, kUnread, kBare}, {kUnread, kBare, kFull}};
  for (int run = 0; run < kRuns; ++run) {
    for (int kind : orders[run % 3]) start(kind);
  }
  std::printf("%s Start-up to the first flip on the %s backend, median of %d runs each, in turns\n", part, backend,
              kRuns);
  std::printf("  %-58s %9.3f ms (game thread CPU %.3f ms)\n", "without a history", Median(wall[kBare]),
              Median(cpu[kBare]));
  std::printf("  %-58s %9.3f ms (game thread CPU %.3f ms)\n", ("with " + generated).c_str(), Median(wall[kFull]),
              Median(cpu[kFull]));
  std::printf("  %-58s %9.3f ms (game thread CPU %.3f ms)\n", "control: that file there, no history kept",
              Median(wall[kUnread]), Median(cpu[kUnread]));
  Report("what the history adds, wall clock", Median(wall[kFull]) - Median(wall[kBare]), kStartUpTargetMs);
  Report("what the history adds, game thread CPU", Median(cpu[kFull]) - Median(cpu[kBare]), kStartUpTargetMs);
  std::printf("  %-58s %9.3f ms\n", "the same difference for the control (the noise)",
              Median(wall[kUnread]) - Median(wall[kBare]));
  std::printf("  %-58s %9.3f ms\n", "the newest games ready, from the start", Median(tail[kFull]));
  std::printf("\n");
}

// What start-up itself does for the history, on the game's thread: make the
// keeper, whose thread reads the tail later; and what that reading costs.
void TheKeeper(const std::string& file, const std::string& generated) {
  std::vector<double> make, read;
  for (int run = 0; run < kRuns; ++run) {
    const double t0 = NowMs();
    auto keeper = std::make_unique<HistoryKeeper>(file);
    make.push_back(NowMs() - t0);
    keeper.reset();
    const double t1 = NowMs();
    const HistoryReading tail = ReadHistoryTail(file, HistoryKeeper::kRecentGames);
    read.push_back(NowMs() - t1);
    if (tail.records.size() != HistoryKeeper::kRecentGames) throw std::runtime_error("the tail is short");
  }
  std::printf("1. The history at start-up, %s, median of %d runs\n", generated.c_str(), kRuns);
  Report("on the game's thread: the keeper made, its thread started", Median(make), kStartUpTargetMs);
  std::printf("  %-58s %9.3f ms\n", "on the keeper's thread, later: the newest 200 games read", Median(read));
  std::printf("\n");
}

void FrameThatEndsAGame(const ProgramCopy& copy) {
  const std::string file = copy.Path() + "/keep-bench.jsonl";
  RecordingDevice dev;
  auto held = std::make_unique<GameState>();
  GameState& g = *held;
  g.Dx = &dev;
  g.History = std::make_shared<HistoryKeeper>(file);
  g.History->Recent();
  const GameRecord game = GameNumber(5);  // 20 questions
  std::vector<double> keep;
  for (int n = 0; n < 200; ++n) {
    g.ThisGame = game;
    g.TypingMs = game.typingMs;
    g.QuestionTypingMark = game.typingMs - game.questions.back().typingMs;
    g.SpeedText = U"187.3";
    g.AccuracyText = U"96.12";
    const double t0 = NowMs();
    KeepFinishedGame(g);
    keep.push_back(NowMs() - t0);
    if (n % 20 == 19) g.History->Flush();  // a game a frame would be far more than any player plays
  }
  g.History->Flush();
  std::vector<double> write;
  const std::string line = HistoryLineOf(game);
  for (int n = 0; n < 50; ++n) {
    const double t0 = NowMs();
    if (!AppendHistoryLine(file, line).empty()) throw std::runtime_error("cannot append to " + file);
    write.push_back(NowMs() - t0);
  }
  std::printf("4. The frame that ends a game (a 20-question record, %zu bytes a line)\n", line.size());
  Report("KeepFinishedGame, median of 200", Median(keep), kFrameTargetMs);
  Report("KeepFinishedGame, the slowest of 200", *std::max_element(keep.begin(), keep.end()), kFrameTargetMs);
  std::printf("  %-58s %9.3f ms (median of 50)\n", "on the keeper's thread: one append with fdatasync", Median(write));
  std::printf("\n");
}

void Stats(const std::string& file, const std::string& generated) {
  const double t0 = NowMs();
  const std::optional<std::string> text = StatsText(file, [](const std::string&) {});
  const double t1 = NowMs();
  std::printf("5. tavrin --stats over %s: %.0f ms, %zu bytes of text\n", generated.c_str(), t1 - t0,
              text ? text->size() : 0);
}

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 100000;
  try {
    const ProgramCopy copy("tavrin-bench-history", std::string(TAVRIN_BINARY_DIR) + "/tavrin",
                           std::string(TAVRIN_SOURCE_DIR) + "/data/rank.txt");
    const std::string file = copy.Path() + "/data/" + kHistoryFile;
    const double g0 = NowMs();
    const std::string generated = GenerateHistory(file, games);
    std::printf("Tavrin history benchmark: %s generated in %.0f ms (DISPLAY=%s)\n\n", generated.c_str(),
                NowMs() - g0, std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
    TheKeeper(file, generated);
    if (std::getenv("DISPLAY")) {
      CompareStartUps("2.", "SDL", copy, generated, [] { return MakeSdlDevice(); });
    } else {
      std::printf("2. The SDL backend: left out, no display\n\n");
    }
    CompareStartUps("3.", "recording", copy, generated, [] { return std::make_unique<RecordingDevice>(); });
    FrameThatEndsAGame(copy);
    Stats(file, generated);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_history: %s\n", e.what());
    return 1;
  }
  return 0;
}
