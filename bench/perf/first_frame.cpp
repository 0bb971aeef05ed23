// Start-up of any X program, seen from outside: the time from spawning it to
// its window being mapped, and to the first frame on the screen (the window
// showing two colours or more: before that it shows only its background or a
// single clear colour). Then the window is asked to close as a window manager
// would (WM_DELETE_WINDOW); a program that has not ended 5 s later is sent
// SIGTERM, then SIGKILL.
//
//   perf_first_frame [--runs N] [--key NAME] [--save FILE.ppm] -- PROGRAM [ARGS...]
//   perf_first_frame --close WINDOW-ID
//
// --save keeps what the first run took for its first frame.
//
// Prints each run, then for bench/perf/run.sh "RESULT NAME.mapped_ms ...",
// "RESULT NAME.first_frame_ms ..." (medians) and NAME.first_frame_fastest_ms
// (on a busy machine the fastest run is the least disturbed). A window is read
// back (XGetImage) only when the DAMAGE extension reports drawing in it.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/common/bench_common.h"
#include "bench/common/x_close.h"

extern char** environ;

namespace {

using tavrin::bench::AskToClose;
using tavrin::bench::NowMs;

// No figure at all reads as -1.
double Median(const std::vector<double>& v) { return tavrin::bench::Median(v, -1); }

double Fastest(const std::vector<double>& v) {
  return v.empty() ? -1 : *std::min_element(v.begin(), v.end());
}

// A window may go away between two requests; that is no failure here.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Writes the image as a binary PPM, to see what was taken for the first frame.
void SavePpm(XImage* image, const std::string& file) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {static_cast<unsigned char>((p & image->red_mask) >> 16),
                                    static_cast<unsigned char>((p & image->green_mask) >> 8),
                                    static_cast<unsigned char>(p & image->blue_mask)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  std::fclose(out);
}

// Two colours or more anywhere in the window.
bool ShowsAFrame(Display* display, Window window, const std::string& saveAs) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable || a.width < 2 ||
      a.height < 2) {
    return false;
  }
  XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool two = false;
  const unsigned long first = XGetPixel(image, 0, 0);
  for (int y = 0; y < a.height && !two; y += 2) {
    for (int x = 0; x < a.width; x += 2) {
      if (XGetPixel(image, x, y) != first) {
        two = true;
        break;
      }
    }
  }
  if (two && !saveAs.empty()) SavePpm(image, saveAs);
  XDestroyImage(image);
  return two;
}

bool Ended(pid_t pid, int& status) { return waitpid(pid, &status, WNOHANG) == pid; }

struct Run {
  double mapped = -1, frame = -1;
};

Run OneRun(Display* display, int damageEvents, char** argv, const std::string& saveAs) {
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, True);  // forget events of earlier runs

  Run run;
  pid_t pid = 0;
  const double t0 = NowMs();
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "perf_first_frame: cannot start %s\n", argv[0]);
    std::exit(1);
  }
  // Mapped top-level windows (override-redirect ones too: SDL 1.2 shows its
  // full-screen picture in one), each with its damage watch. A window is
  // looked at when drawn into, not polled: polling the screen would cost the
  // measured program's X server time.
  std::map<Window, Damage> mapped;
  std::set<Window> drawn;
  Window shown = 0;
  int status = 0;
  bool ended = false;
  const int fd = ConnectionNumber(display);
  while (!shown && NowMs() - t0 < 30000) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) {
        if (run.mapped < 0) run.mapped = NowMs() - t0;
        const Window w = event.xmap.window;
        if (!mapped.count(w)) mapped[w] = XDamageCreate(display, w, XDamageReportNonEmpty);
        drawn.insert(w);  // it may have been drawn before the watch began
      } else if (event.type == UnmapNotify || event.type == DestroyNotify) {
        const Window w = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
        auto it = mapped.find(w);
        if (it != mapped.end()) {
          if (event.type == UnmapNotify) XDamageDestroy(display, it->second);
          mapped.erase(it);
        }
        drawn.erase(w);
      } else if (event.type == damageEvents + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        XDamageSubtract(display, damage.damage, None, None);
        drawn.insert(damage.drawable);
      }
    }
    for (Window w : drawn) {
      if (mapped.count(w) && ShowsAFrame(display, w, saveAs)) {
        run.frame = NowMs() - t0;
        shown = w;
        break;
      }
    }
    drawn.clear();
    if ((ended = Ended(pid, status))) break;
    if (!shown && !XPending(display)) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      timeval wait{0, 5000};  // also to notice the program ending
      select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
  }
  if (!ended) {
    for (const auto& [w, damage] : mapped) AskToClose(display, w);
    const double asked = NowMs();
    while (!(ended = Ended(pid, status)) && NowMs() - asked < 5000) usleep(10000);
    if (!ended) {
      std::printf("    (did not end within 5 s of the close request: SIGTERM)\n");
      kill(pid, SIGTERM);
      usleep(2000000);
      if (!Ended(pid, status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
      }
    }
  }
  for (const auto& [w, damage] : mapped) XDamageDestroy(display, damage);
  XSync(display, False);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string key = "program";
  std::string save;  // the first run's first frame, as PPM
  int first = 1;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "perf_first_frame: no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  int damageEvents = 0, damageErrors = 0;
  if (!XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
    std::fprintf(stderr, "perf_first_frame: the X server has no DAMAGE extension\n");
    return 1;
  }
  for (; first < argc; ++first) {
    const std::string arg = argv[first];
    if (arg == "--runs" && first + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++first]));
    } else if (arg == "--key" && first + 1 < argc) {
      key = argv[++first];
    } else if (arg == "--save" && first + 1 < argc) {
      save = argv[++first];
    } else if (arg == "--close" && first + 1 < argc) {
      AskToClose(display, static_cast<Window>(std::strtoul(argv[first + 1], nullptr, 0)));
      XCloseDisplay(display);
      return 0;
    } else if (arg == "--") {
      ++first;
      break;
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: perf_first_frame [--runs N] [--key NAME] [--save FILE.ppm] -- PROGRAM [ARGS...]\n"
                 "       perf_first_frame --close WINDOW-ID\n");
    return 2;
  }
  std::vector<double> mapped, frames;
  for (int i = 0; i < runs; ++i) {
    const Run run = OneRun(display, damageEvents, argv + first, i == 0 ? save : std::string());
    std::printf("  run %d: window mapped after %.1f ms, first frame after %.1f ms\n", i + 1,
                run.mapped, run.frame);
    if (run.mapped >= 0) mapped.push_back(run.mapped);
    if (run.frame >= 0) frames.push_back(run.frame);
    usleep(300000);
  }
  std::printf("  median: mapped %.1f ms, first frame %.1f ms; fastest first frame %.1f ms\n",
              Median(mapped), Median(frames), Fastest(frames));
  std::printf("RESULT %s.mapped_ms %.1f\n", key.c_str(), Median(mapped));
  std::printf("RESULT %s.first_frame_ms %.1f\n", key.c_str(), Median(frames));
  std::printf("RESULT %s.first_frame_fastest_ms %.1f\n", key.c_str(), Fastest(frames));
  XCloseDisplay(display);
  return frames.size() == static_cast<std::size_t>(runs) ? 0 : 1;
}
