// make-sounds: synthesises the game's five sound effects and writes them as
// WAV files (PCM, mono, 16-bit, 44100 Hz) into the folder named on the command
// line:
//
//   make-sounds OUT_DIR
//
// The files in data/ are exactly what this program writes. Every sample comes
// from plain IEEE double arithmetic: our own sine, envelopes by recurrence,
// noise from a fixed-seed generator, and no libm transcendental, so the bytes
// are the same on every machine.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

int Samples(double ms) { return static_cast<int>(ms * kRate / 1000.0); }

// sin(2 pi cycles). Folded to a quarter cycle, then a Taylor polynomial to
// the 13th power: error below 1e-9, far under one 16-bit step.
double Sine(double cycles) {
  double x = cycles - std::floor(cycles);  // [0, 1)
  if (x >= 0.5) x -= 1.0;                  // [-0.5, 0.5)
  if (x > 0.25) {
    x = 0.5 - x;
  } else if (x < -0.25) {
    x = -0.5 - x;
  }
  const double t = 2.0 * kPi * x;  // [-pi/2, pi/2]
  const double t2 = t * t;
  return t * (1.0 - t2 / 6.0 *
                        (1.0 - t2 / 20.0 *
                                   (1.0 - t2 / 42.0 *
                                              (1.0 - t2 / 72.0 *
                                                         (1.0 - t2 / 110.0 * (1.0 - t2 / 156.0))))));
}

// Equal-tempered frequency of a MIDI key, by repeated semitone steps from A4.
double KeyHz(int key) {
  constexpr double kSemitone = 1.0594630943592952646;  // 2^(1/12)
  double f = 440.0;
  for (int k = 69; k < key; ++k) f *= kSemitone;
  for (int k = 69; k > key; --k) f /= kSemitone;
  return f;
}

// 0 at u = 0, 1 at u = 1, flat at both ends: fades without a corner.
double Smooth(double u) {
  if (u <= 0.0) return 0.0;
  if (u >= 1.0) return 1.0;
  return u * u * (3.0 - 2.0 * u);
}

// Per-sample factor of an exponential decay with time constant tau_ms
// (first-order, close enough to exp(-1 / (tau * rate)) for an envelope).
double DecayFactor(double tau_ms) { return 1.0 - 1000.0 / (tau_ms * kRate); }

struct Partial {
  double ratio;     // frequency as a multiple of the note's
  double amp;       // starting amplitude
  double decay_ms;  // time constant of its decay
};

// A struck tone: each partial starts at once (after a short attack) and dies
// away on its own, the higher ones sooner, as a bell or mallet does.
void Strike(Buffer& buf, double start_ms, double hz, const std::vector<Partial>& partials,
            double gain, double attack_ms) {
  const int start = Samples(start_ms);
  const int attack = Samples(attack_ms);
  for (const Partial& p : partials) {
    const double step = p.ratio * hz / kRate;
    const double k = DecayFactor(p.decay_ms);
    double phase = 0.0;
    double env = p.amp * gain;
    for (int i = start; i < static_cast<int>(buf.size()); ++i) {
      const double a = Smooth(static_cast<double>(i - start) / attack);
      buf[i] += a * env * Sine(phase);
      phase += step;
      env *= k;
    }
  }
}

// A short burst of fixed-seed noise, differenced so only its bright part
// remains: the "tick" on top of a chime.
void Click(Buffer& buf, double amp, double decay_ms, std::uint32_t seed) {
  const double k = DecayFactor(decay_ms);
  double env = amp;
  double prev = 0.0;
  std::uint32_t state = seed;
  const int len = std::min(static_cast<int>(buf.size()), Samples(decay_ms * 6));
  for (int i = 0; i < len; ++i) {
    state = state * 1664525u + 1013904223u;
    const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;  // [-1, 1)
    buf[i] += env * 0.5 * (white - prev);
    prev = white;
    env *= k;
  }
}

// A buzzing voice whose pitch slides from hz0 to hz1 over its length: the
// harmonics of a sawtooth up to `harmonics`, shaken by a fast tremolo.
void Slide(Buffer& buf, double start_ms, double len_ms, double hz0, double hz1, int harmonics,
           double gain, double tremolo_hz) {
  const int start = Samples(start_ms);
  const int len = Samples(len_ms);
  double phase = 0.0;
  double trem = 0.0;
  for (int i = 0; i < len && start + i < static_cast<int>(buf.size()); ++i) {
    const double u = static_cast<double>(i) / len;
    double v = 0.0;
    for (int h = 1; h <= harmonics; ++h) v += Sine(h * phase) / h;
    const double env = Smooth(i / (kRate * 0.004)) * (1.0 - 0.55 * u);
    const double shake = 1.0 - 0.35 * (0.5 + 0.5 * Sine(trem));
    buf[start + i] += gain * env * shake * v;
    phase += (hz0 + (hz1 - hz0) * u) / kRate;
    trem += tremolo_hz / kRate;
  }
}

// Fades in from exactly 0 and out to exactly 0, scales the loudest sample to
// `peak` of full scale, and rounds to 16 bits.
std::vector<std::int16_t> Finish(Buffer buf, double fade_in_ms, double fade_out_ms, double peak) {
  const int n = static_cast<int>(buf.size());
  const int in = Samples(fade_in_ms);
  const int out = Samples(fade_out_ms);
  for (int i = 0; i < n; ++i) {
    buf[i] *= Smooth(static_cast<double>(i) / in) * Smooth(static_cast<double>(n - 1 - i) / out);
  }
  double loudest = 0.0;
  for (double v : buf) loudest = std::max(loudest, std::fabs(v));
  const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
  std::vector<std::int16_t> pcm(n);
  for (int i = 0; i < n; ++i) pcm[i] = static_cast<std::int16_t>(std::floor(buf[i] * scale + 0.5));
  return pcm;
}

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& pcm) {
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::string out = "RIFF";
  Put32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);  // bytes per second
  Put16(out, 2);          // bytes per frame
  Put16(out, 16);         // bits per sample
  out += "data";
  Put32(out, data_bytes);
  for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// ok_01: the hit sound, a short bright chime on E6 with a tick on top. It plays
// for every correct key, so it is quick and soft-edged.
std::vector<std::int16_t> Ok1() {
  Buffer b(Samples(90));
  Strike(b, 0, KeyHz(88), {{1.0, 1.0, 38}, {2.0, 0.30, 18}, {3.98, 0.14, 7}}, 1.0, 1.5);
  Click(b, 0.35, 2.5, 0x5eed0001u);
  return Finish(b, 1.5, 14, 0.50);
}

// ok_02: its twin three semitones higher (G6), a touch rounder.
std::vector<std::int16_t> Ok2() {
  Buffer b(Samples(85));
  Strike(b, 0, KeyHz(91), {{1.0, 1.0, 34}, {2.0, 0.22, 16}, {3.0, 0.12, 8}}, 1.0, 1.5);
  Click(b, 0.30, 2.5, 0x5eed0002u);
  return Finish(b, 1.5, 14, 0.50);
}

// miss: a low buzz a semitone against itself, sliding down: plainly wrong.
std::vector<std::int16_t> Miss() {
  Buffer b(Samples(280));
  Slide(b, 0, 280, KeyHz(55), KeyHz(45), 12, 1.0, 23.0);
  Slide(b, 0, 280, KeyHz(56), KeyHz(46), 12, 0.8, 29.0);
  return Finish(b, 3, 45, 0.60);
}

// ready: a soft rising fourth (A5, D6), two round blips.
std::vector<std::int16_t> Ready() {
  Buffer b(Samples(230));
  Strike(b, 0, KeyHz(81), {{1.0, 1.0, 60}, {2.0, 0.12, 30}}, 1.0, 4);
  Strike(b, 95, KeyHz(86), {{1.0, 1.0, 70}, {2.0, 0.12, 35}}, 0.9, 4);
  return Finish(b, 3, 30, 0.45);
}

// go: a quick bright arpeggio up C6, E6, G6 to C7, the last note ringing.
std::vector<std::int16_t> Go() {
  Buffer b(Samples(400));
  const int keys[] = {84, 88, 91, 96};
  for (int n = 0; n < 4; ++n) {
    const double tau = n == 3 ? 120.0 : 60.0;
    Strike(b, 45.0 * n, KeyHz(keys[n]), {{1.0, 1.0, tau}, {3.0, 0.30, tau / 2}, {5.0, 0.12, tau / 3}},
           n == 3 ? 1.0 : 0.8, 2);
  }
  return Finish(b, 2, 60, 0.70);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sounds OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct Effect {
    const char* file;
    std::vector<std::int16_t> (*make)();
  };
  const Effect effects[] = {
      {"ok_01.wav", Ok1}, {"ok_02.wav", Ok2}, {"miss.wav", Miss}, {"ready.wav", Ready}, {"go.wav", Go},
  };
  for (const Effect& e : effects) {
    if (!WriteWav(dir / e.file, e.make())) {
      std::fprintf(stderr, "make-sounds: cannot write %s\n", (dir / e.file).c_str());
      return 1;
    }
  }
  return 0;
}
