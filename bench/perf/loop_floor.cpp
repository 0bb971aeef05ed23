// The least an SDL 2 game that shows 60 frames a second can cost on this
// display, for comparison with what Tavrin costs idle on its title: a window
// made as Tavrin makes it without a window manager (borderless, the
// desktop's size, drawn on the CPU), its events read and its frames paced
// as Tavrin paces them, and nothing else.
//
//   perf_loop_floor [--rows N] [--mixer]
//
// --rows N  each frame writes N window rows (new pixels) and sends them to the
//           X server, as the title sends its scrolling line's rows (26 in a
//           1024 x 768 window); 0 (the default) sends nothing.
// --mixer   also opens SDL_mixer as Tavrin opens it, its 8 effect channels
//           idle and a music hook writing silence, as on the title once its
//           tune is over.
//
// Runs until its window is asked to close (bench/perf/run.sh does that) or it
// is sent SIGTERM.

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kFramesPerSecond = 60;

void Fail(const char* what) {
  std::fprintf(stderr, "perf_loop_floor: %s: %s\n", what, SDL_GetError());
  std::exit(1);
}

void SDLCALL Silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

}  // namespace

int main(int argc, char** argv) {
  int rows = 0;
  bool mixer = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--rows" && i + 1 < argc) {
      rows = std::atoi(argv[++i]);
    } else if (arg == "--mixer") {
      mixer = true;
    } else {
      std::fprintf(stderr, "usage: perf_loop_floor [--rows N] [--mixer]\n");
      return 2;
    }
  }

  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fail("cannot start SDL");
  if (mixer) {
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
      Fail("cannot open the sound device");
    }
    Mix_AllocateChannels(8);
    Mix_HookMusic(Silence, nullptr);
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("cannot start the display");
  SDL_StopTextInput();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) Fail("cannot read the desktop's size");
  SDL_Window* window = SDL_CreateWindow("perf_loop_floor", 0, 0, desktop.w, desktop.h, SDL_WINDOW_BORDERLESS);
  if (!window) Fail("cannot make the window");
  SDL_ShowCursor(SDL_DISABLE);

  const std::uint64_t frequency = SDL_GetPerformanceFrequency();
  const std::uint64_t period = frequency / kFramesPerSecond;
  std::uint64_t nextFrame = SDL_GetPerformanceCounter() + period;
  for (std::uint32_t frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) {
        if (mixer) Mix_CloseAudio();
        SDL_Quit();
        return 0;
      }
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) Fail("no window surface");
    const int sent = std::min(rows, surface->h);
    if (sent > 0) {
      const int top = (surface->h - sent) / 2;
      for (int y = top; y < top + sent; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] = frame + static_cast<Uint32>(x);
      }
      const SDL_Rect rect{0, top, surface->w, sent};
      SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    }
    // Tavrin's pacing: a deadline 1/60 s on per frame, the rest slept off.
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < nextFrame) {
      std::this_thread::sleep_for(std::chrono::duration<double>(static_cast<double>(nextFrame - now) /
                                                                static_cast<double>(frequency)));
    } else if (now > nextFrame + 4 * period) {
      nextFrame = now;
    }
    nextFrame += period;
  }
}
