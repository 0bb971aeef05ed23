// The soak: plays random games through Form1 on the recording backend with
// the shipped data folder, frame after frame, the way a restless player
// would: mostly the right key, sometimes a miss, sometimes Enter, Escape or
// the arrows, through every screen. It reports the resident memory as it
// goes and fails (exit status 1) when
//   - any frame shows a message box or ends the program,
//   - the game state breaks one of its rules (fuzz/game_invariants.h),
//   - a screen state was never reached,
//   - the anonymous resident memory grew by more than --margin KiB after the
//     first minute of frames (3600), when every buffer has found its size.
//
//   tavrin_soak [--frames N] [--data FOLDER] [--seed S] [--margin KiB]
//
// Defaults: a million frames, the source tree's data/, seed 1, 512 KiB. A
// negative margin reports the memory without judging it (for sanitizer
// builds, whose quarantine of freed memory grows by design).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "device/recording/recording_device.h"
#include "game_invariants.h"
#include "shell/form1.h"

namespace fs = std::filesystem;
using namespace tavrin;

namespace {

constexpr int kFirstMinute = 3600;  // frames at 60 a second

struct Options {
  long frames = 1000000;
  std::string data = std::string(TAVRIN_SOURCE_DIR) + "/data";
  std::uint32_t seed = 1;
  long marginKiB = 512;
};

// Resident memory that is not backed by a file: what a leak grows. Pages of
// the program's own files come in once when first touched (the first thrown
// exception reads the unwind tables, say) and say nothing about leaks.
long ResidentKiB() {
  long pages = 0, resident = 0, shared = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld %ld", &pages, &resident, &shared) != 3) resident = shared = 0;
    std::fclose(f);
  }
  return (resident - shared) * (sysconf(_SC_PAGESIZE) / 1024);
}

// A program folder under the temporary folder with a copy of the data folder,
// so the rankings the soak wins never touch the source tree.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& data) {
    std::string pattern = (fs::temp_directory_path() / "tavrin-soak-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    fs::create_directory(path_ + "/data");
    for (const auto& entry : fs::directory_iterator(data)) {
      if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), path_ + "/data/" + entry.path().filename().string());
      }
    }
  }
  ~ProgramFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

int StateIndex(Screen s) {
  const int v = static_cast<int>(s);
  return v >= 100 ? v - 100 + 9 : v;  // 0..8, then Ranking10 9, Ranking20 10
}
constexpr const char* kStateNames[] = {"Title", "NextQuestion", "ShowGenre", "ShowQuestion",
                                       "Typing", "GameIntro", "GameEnd", "Result", "NameEntry",
                                       "Ranking10", "Ranking20"};

// The restless player: chooses the keys of the next frame from what the
// screen shows, with human pauses between them.
class Player {
 public:
  explicit Player(std::uint32_t seed) : rng_(seed) {}

  void Act(const GameState& g, RecordingDevice& dev) {
    if (wait_ > 0) {
      --wait_;
      return;
    }
    switch (g.ScreenState) {
      case Screen::Title: Title(g, dev); break;
      case Screen::NameEntry: NameEntry(g, dev); break;
      case Screen::Typing: Typing(g, dev); break;
      case Screen::Result:
        dev.PressEnter();
        Pause(30, 120);
        break;
      case Screen::Ranking10:
      case Screen::Ranking20: Ranking(dev); break;
      default:
        // Keys in the timed phases do nothing; now and then a player tries.
        if (Chance(0.01)) AnyKey(dev);
        Pause(1, 20);
        break;
    }
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  void Pause(int lo, int hi) { wait_ = Between(lo, hi); }

  void Title(const GameState& g, RecordingDevice& dev) {
    // Escape here ends the program, and the soak is one run of it: the
    // player never quits.
    if (target_ < 0) {
      const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
      target_ = u < 0.25 ? 0 : u < 0.6 ? 1 : u < 0.9 ? 2 : 3;
    }
    if (g.MenuChoice != target_) {
      dev.KeyDown(Chance(0.5) ? kKeyUp : kKeyDown);
      Pause(2, 10);
      return;
    }
    dev.PressEnter();
    target_ = -1;
    Pause(10, 40);
  }

  void NameEntry(const GameState& g, RecordingDevice& dev) {
    if (Chance(0.01)) {
      dev.PressEscape();
    } else if (g.PlayerName.empty() || Chance(0.25)) {
      static constexpr char32_t kOdd[] = {U',', U'，', U'　', U'\\', U'~', 0x1F600, 0x7F, 0xA5};
      const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
      if (u < 0.1) {
        dev.PressBackspace();
      } else if (u < 0.2) {
        dev.KeyPress(kOdd[Between(0, std::size(kOdd) - 1)]);
      } else if (u < 0.35) {
        dev.KeyPress(0x3041 + Between(0, 85));  // hiragana
      } else {
        dev.KeyPress(U'a' + Between(0, 25));
      }
    } else {
      dev.PressEnter();
    }
    Pause(3, 15);
  }

  // The accepted alternative for the expected character, or 0.
  static char32_t Alternative(const std::u32string& line, std::size_t at) {
    const char32_t expected = line[at];
    const char32_t previous = at > 0 ? line[at - 1] : 0;
    const char32_t next = at + 1 < line.size() ? line[at + 1] : 0;
    if (previous == U's' && expected == U'h') return U'y';
    if (previous == U'n' && expected == U'd') return U't';
    if (previous == U'i' && expected == U'b') return U'h';
    if (expected == U'h' && next == U'u') return U'f';
    if (expected == U'j' && next == U'i') return U'z';
    if (expected == U't' && next == U'h') return U'c';
    return 0;
  }

  void Typing(const GameState& g, RecordingDevice& dev) {
    const std::u32string& line = g.RomajiText[g.CurrentQuestion];
    const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (line.empty() ? Chance(0.05) : u < 0.0005) {
      dev.PressEscape();  // gives up the game
    } else if (line.empty() || u < 0.08) {
      dev.KeyPress(U'a' + Between(0, 25));  // a slip, sometimes right by luck
    } else if (u < 0.1) {
      if (Chance(0.5)) dev.PressEnter(); else dev.PressBackspace();
    } else {
      const char32_t alternative = Alternative(line, g.TypedPos);
      dev.KeyPress(alternative && Chance(0.3) ? alternative : line[g.TypedPos]);
    }
    Pause(0, 4);
  }

  void Ranking(RecordingDevice& dev) {
    const double u = std::uniform_real_distribution<double>(0, 1)(rng_);
    if (u < 0.2) dev.PressEscape();
    else if (u < 0.6) dev.KeyDown(kKeyDown);
    else dev.KeyDown(kKeyUp);
    Pause(30, 150);
  }

  void AnyKey(RecordingDevice& dev) {
    switch (Between(0, 3)) {
      case 0: dev.PressEnter(); break;
      case 1: dev.PressEscape(); break;
      case 2: dev.KeyDown(kKeyUp); break;
      default: dev.KeyPress(U'a' + Between(0, 25)); break;
    }
  }

  std::mt19937 rng_;
  int wait_ = 0;
  int target_ = -1;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--frames") o.frames = std::stol(value);
    else if (flag == "--data") o.data = value;
    else if (flag == "--seed") o.seed = static_cast<std::uint32_t>(std::stoul(value));
    else if (flag == "--margin") o.marginKiB = std::stol(value);
    else return false;
  }
  return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--frames N] [--data FOLDER] [--seed S] [--margin KiB]\n",
                 argv[0]);
    return 2;
  }
  ProgramFolder folder(o.data);

  RecordingDevice dev(o.seed);
  Form1 form(dev, folder.Path());
  Player player(o.seed * 7919);
  std::array<long, 11> framesIn{};
  long failures = 0, games = 0, baselineKiB = 0, peakKiB = 0;
  Screen last = Screen::Title;
  const long reportEvery = std::max(1L, o.frames / 20);

  auto fail = [&](const std::string& what) {
    if (++failures <= 10) std::fprintf(stderr, "soak: %s\n", what.c_str());
  };

  if (form.Start()) fail("start-up failed");
  for (long frame = 0; frame < o.frames && failures == 0; ++frame) {
    player.Act(form.State(), dev);
    const std::optional<int> status = form.Frame();
    for (const Call& call : dev.Log()) {
      if (call.op == Op::ShowWarning || call.op == Op::ReportError) {
        fail("frame " + std::to_string(frame) + ": " + Describe(call));
      }
    }
    dev.ClearLog();
    if (status) {
      fail("frame " + std::to_string(frame) + ": the program ended with status " +
           std::to_string(*status));
      break;
    }
    const GameState& g = form.State();
    if (const char* broken = BrokenInvariant(g)) fail("frame " + std::to_string(frame) + ": " + broken);
    ++framesIn[StateIndex(g.ScreenState)];
    if (g.ScreenState == Screen::Result && last != Screen::Result) {
      ++games;
      // GameEnd lasts the one frame whose keys complete the last line, so it
      // is never the state between two frames: its work led to Result.
      ++framesIn[StateIndex(Screen::GameEnd)];
    }
    last = g.ScreenState;

    // Sampled once a second of frames.
    if ((frame + 1) % 60 == 0 || frame + 1 == kFirstMinute) {
      const long kib = ResidentKiB();
      if (frame + 1 == kFirstMinute) baselineKiB = kib;
      if (frame + 1 > kFirstMinute) peakKiB = std::max(peakKiB, kib);
    }
    if ((frame + 1) % reportEvery == 0) {
      std::printf("%9ld frames  %7ld KiB anonymous resident  %5ld games finished\n", frame + 1,
                  ResidentKiB(), games);
      std::fflush(stdout);
    }
  }

  std::printf("frames in each state (GameEnd: games finished):");
  for (int s = 0; s < 11; ++s) std::printf(" %s %ld", kStateNames[s], framesIn[s]);
  std::printf("\n");
  for (int s = 0; s < 11; ++s) {
    if (framesIn[s] == 0) fail(std::string("never reached ") + kStateNames[s]);
  }
  if (o.frames > kFirstMinute) {
    const long growth = peakKiB - baselineKiB;
    std::printf("resident after the first minute: %ld KiB; highest later: %ld KiB (%+ld KiB)\n",
                baselineKiB, peakKiB, growth);
    if (o.marginKiB >= 0 && growth > o.marginKiB) {
      fail("resident memory grew by " + std::to_string(growth) + " KiB after the first minute");
    }
  }
  if (failures > 0) {
    std::fprintf(stderr, "soak: %ld failures\n", failures);
    return 1;
  }
  std::printf("soak: no failure\n");
  return 0;
}
