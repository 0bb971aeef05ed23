// bench_music: what the synthesiser's settings cost and change, for the
// game's three tunes, through the game's own synthesiser (src/device). The
// figures that chose the settings in TuneSynthesiserSettings
// (docs/performance.md).
//
//   bench_music [DATA-FOLDER]      (default: the source tree's data/)
//
// For each candidate: the CPU the synthesiser takes to be made with all
// three tunes in, and its heap then (made alone in a process of its own);
// then each tune rendered once through to silence: CPU per second of music,
// the most voices sounding at once, the loudness, the part of the sound
// above 11 kHz, and how far the result lies from the first candidate's
// (FluidSynth's own defaults) at the same rate. Last, the heap of FluidSynth
// as SDL_mixer made it for each tune. Asserts nothing.

#include <malloc.h>
#include <time.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "datafiles/read_whole_file.h"
#include "device/music/midi_tune.h"
#include "device/music/tune_settings.h"
#include "device/music/synthesiser.h"
#include "tests/support/signal.h"

namespace tavrin {
namespace {

struct Candidate {
  const char* name;
  SynthesiserSettings settings;
  int base;  // the candidate this one is compared with, sample by sample; -1: none
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Allocated, on the heap and in blocks of their own (mmap).
double HeapKib() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

double Db(double ratio) { return ratio > 0 ? 20 * std::log10(ratio) : -999; }

// In place, length a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1;
      for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

// The share of the left channel's energy above `hz`, in dB.
double ShareAbove(const std::vector<std::int16_t>& s, int rate, double hz) {
  constexpr std::size_t kN = 4096;
  double above = 0, all = 0;
  std::vector<std::complex<double>> block(kN);
  for (std::size_t start = 0; start + 2 * kN <= s.size(); start += 2 * kN) {
    for (std::size_t i = 0; i < kN; ++i) {
      const double window = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kN);
      block[i] = window * s[start + 2 * i];
    }
    Fft(block);
    for (std::size_t k = 1; k < kN / 2; ++k) {
      const double e = std::norm(block[k]);
      all += e;
      if (static_cast<double>(k) * rate / kN > hz) above += e;
    }
  }
  return all > 0 ? 10 * std::log10(above / all + 1e-30) : -999;
}

struct Render {
  std::vector<std::int16_t> samples;
  double cpuMs = 0;
  int peakVoices = 0;
};

// The tune played once through to silence, in the mixer's chunks; the CPU
// figure is the least of three renders.
Render RenderOnce(Synthesiser& synth, int tune) {
  Render r;
  std::vector<std::int16_t> chunk(2 * 1024);
  for (int run = 0; run < 3; ++run) {
    r.samples.clear();
    synth.Play(tune, 1);
    const double start = ThreadCpuMs();
    while (synth.Sounding()) {
      synth.Render(chunk.data(), 1024);
      r.samples.insert(r.samples.end(), chunk.begin(), chunk.end());
    }
    const double ms = ThreadCpuMs() - start;
    r.cpuMs = run == 0 ? ms : std::min(r.cpuMs, ms);
  }
  r.peakVoices = synth.PeakVoices();
  return r;
}

// The difference of two renders against the first's level, in dB.
double DifferenceDb(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  double sum = 0;
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const double x = k < a.size() ? a[k] : 0, y = k < b.size() ? b[k] : 0;
    sum += (x - y) * (x - y);
  }
  return Db(std::sqrt(sum / static_cast<double>(n)) / test::Rms(a));
}

// The heap a synthesiser takes with the three tunes in, made alone in a
// process of its own (bench_music --heap N DATA), where nothing made before
// it moves the count.
double HeapOfCandidate(const char* self, const std::string& candidate, const std::string& data) {
  const std::string command = std::string("'") + self + "' --heap " + candidate + " '" + data + "'";
  std::FILE* child = popen(command.c_str(), "r");
  double kib = -1;
  if (child) {
    if (std::fscanf(child, "%lf", &kib) != 1) kib = -1;
    pclose(child);
  }
  return kib;
}

int Main(int argc, char** argv) {
  const bool heapOnly = argc > 2 && std::string(argv[1]) == "--heap";
  const std::string data = argc > (heapOnly ? 3 : 1) ? argv[heapOnly ? 3 : 1]
                                                     : std::string(TAVRIN_SOURCE_DIR) + "/data/";
  const char* tunes[] = {"title.mid", "BGM.MID", "BGM2.MID"};
  SynthesiserSettings defaults;  // FluidSynth's: 44.1 kHz, 256 voices, reverb and chorus
  auto with = [&](auto change) {
    SynthesiserSettings s = defaults;
    change(s);
    return s;
  };
  const Candidate candidates[] = {
      {"FluidSynth defaults", defaults, -1},
      {"160 voices", with([](auto& s) { s.polyphony = 160; }), 0},
      {"64 voices", with([](auto& s) { s.polyphony = 64; }), 0},
      {"chorus off", with([](auto& s) { s.chorus = false; }), 0},
      {"reverb off", with([](auto& s) { s.reverb = false; }), 0},
      {"22.05 kHz", with([](auto& s) { s.sampleRate = 22050; }), -1},
      {"the game's", TuneSynthesiserSettings(44100), 0},
  };

  if (heapOnly && std::string(argv[2]) == "whole") {
    // As SDL_mixer made it for each tune: FluidSynth's defaults, the whole soundfont.
    const double heap0 = HeapKib();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_synth_sfload(synth, DefaultSoundFonts().front().c_str(), 1);
    std::printf("%.0f\n", HeapKib() - heap0);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return 0;
  }
  if (heapOnly) {
    const SynthesiserSettings& settings = candidates[std::stoi(argv[2])].settings;
    const double heap0 = HeapKib();
    Synthesiser synth(DefaultSoundFonts(), settings);
    for (const char* t : tunes) synth.AddTune(ReadMidiTune(ReadWholeFile(data + t, t), settings.sampleRate));
    std::printf("%.0f\n", HeapKib() - heap0);
    return 0;
  }

  std::vector<std::vector<Render>> renders;
  std::printf("%-20s %-10s %7s %6s %8s %8s %9s %9s\n", "settings", "tune", "ms/s", "voices", "dBFS", "vs base",
              ">11k dB", "diff dB");
  for (const Candidate& c : candidates) {
    const double start = ThreadCpuMs();
    auto synth = std::make_unique<Synthesiser>(DefaultSoundFonts(), c.settings);
    synth->SetGain(MusicGainFor(968));
    for (const char* t : tunes) synth->AddTune(ReadMidiTune(ReadWholeFile(data + t, t), c.settings.sampleRate));
    const double made = ThreadCpuMs() - start;
    const double heap = HeapOfCandidate(argv[0], std::to_string(&c - candidates), data);
    renders.emplace_back();
    for (std::size_t i = 0; i < std::size(tunes); ++i) {
      renders.back().push_back(RenderOnce(*synth, static_cast<int>(i)));
      const Render& r = renders.back().back();
      const double seconds = static_cast<double>(r.samples.size()) / 2 / c.settings.sampleRate;
      const double level = Db(test::Rms(r.samples) / 32768);
      std::string versus = "", diff = "";
      if (c.base >= 0) {
        const Render& b = renders[c.base][i];
        char text[32];
        std::snprintf(text, sizeof text, "%+.2f", level - Db(test::Rms(b.samples) / 32768));
        versus = text;
        const double d = DifferenceDb(b.samples, r.samples);
        std::snprintf(text, sizeof text, d < -200 ? "none" : "%.1f", d);
        diff = text;
      }
      std::printf("%-20s %-10s %7.2f %6d %8.2f %8s %9.1f %9s\n", c.name, tunes[i], r.cpuMs / seconds,
                  r.peakVoices, level, versus.c_str(), ShareAbove(r.samples, c.settings.sampleRate, 11025),
                  diff.c_str());
      std::printf("RESULT music.%s.%s.cpu_ms_per_s %.3f\n", c.name, tunes[i], r.cpuMs / seconds);
    }
    std::printf("%-20s made with the three tunes in %.1f ms of CPU; heap +%.0f KiB (soundfont %s)\n\n", c.name,
                made, heap, synth->SoundFont().c_str());
  }
  std::printf("FluidSynth as SDL_mixer made it for each tune (its defaults, the whole soundfont): heap +%.0f KiB\n",
              HeapOfCandidate(argv[0], "whole", data));
  return 0;
}

}  // namespace
}  // namespace tavrin

int main(int argc, char** argv) { return tavrin::Main(argc, argv); }
