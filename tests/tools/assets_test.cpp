// The shipped sound effects and tunes: well-formed, of the right length and
// shape, audible, sounding through the game's synthesiser as through
// FluidSynth's own player, and exactly what the programs in tools/sounds and
// tools/tunes write.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "device/music/midi_tune.h"
#include "device/music/soundfont_subset.h"
#include "device/music/synthesiser.h"
#include "device/music/tune_settings.h"
#include "device/sdl/sdl_sound.h"
#include "support/program_run.h"
#include "support/signal.h"

namespace {

namespace fs = std::filesystem;

const char* const kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

fs::path DataDir() { return fs::path(TAVRIN_SOURCE_DIR) / "data"; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Le16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
std::uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
std::string Le16Bytes(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string Le32Bytes(std::uint64_t v) { return Le16Bytes(v & 0xFFFF) + Le16Bytes((v >> 16) & 0xFFFF); }
std::uint32_t Be(const std::string& b, size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    path_ = fs::temp_directory_path() / ("tavrin-assets-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using tavrin::test::RunCommand;

// Appended piece by piece: "'" + a string makes GCC 12 warn of an
// overlapping copy at -O3 (-Wrestrict), a known false positive.
std::string Quote(const fs::path& p) {
  std::string quoted = "'";
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

// ---------------------------------------------------------------------------
// WAV

struct Wav {
  unsigned format = 0;
  unsigned channels = 0;
  std::uint32_t rate = 0;
  unsigned bits = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// Reads a RIFF/WAVE file chunk by chunk; an empty optional if it is not one
// or its chunks run past the end of the file.
std::optional<Wav> ParseWav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return {};
  if (Le32(b, 4) != b.size() - 8) return {};
  Wav wav;
  bool have_fmt = false;
  bool have_data = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = Le32(b, at + 4);
    const size_t body = at + 8;
    if (body + size > b.size()) return {};
    if (id == "fmt ") {
      if (size < 16) return {};
      wav.format = Le16(b, body);
      wav.channels = Le16(b, body + 2);
      wav.rate = Le32(b, body + 4);
      wav.bits = Le16(b, body + 14);
      if (Le16(b, body + 12) != wav.channels * wav.bits / 8) return {};
      if (Le32(b, body + 8) != wav.rate * wav.channels * wav.bits / 8) return {};
      have_fmt = true;
    } else if (id == "data") {
      if (!have_fmt || wav.bits != 16 || size % 2 != 0) return {};
      for (size_t i = 0; i < size; i += 2) wav.samples.push_back(static_cast<std::int16_t>(Le16(b, body + i)));
      have_data = true;
    }
    at = body + size + (size & 1);
  }
  if (at != b.size() || !have_data) return {};
  return wav;
}

using tavrin::test::Rms;

int Peak(const std::vector<std::int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

// ---------------------------------------------------------------------------
// Standard MIDI File

struct MidiEvent {
  long tick = 0;
  int status = 0;  // 0xFF for meta events
  int data1 = 0;
  int data2 = 0;
  int meta = -1;
  std::string meta_data;
};

struct MidiTrack {
  std::vector<MidiEvent> events;  // the end-of-track event excluded
  long end = 0;                   // tick of the end-of-track event
};

struct MidiFile {
  int format = 0;
  int division = 0;
  std::vector<MidiTrack> tracks;
};

// Parses a whole file; returns what is wrong with it, or "" when it is a
// well-formed Standard MIDI File.
std::string ParseSmf(const std::string& b, MidiFile& out) {
  if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || Be(b, 4, 4) != 6) return "no MThd header of length 6";
  out.format = static_cast<int>(Be(b, 8, 2));
  const std::uint32_t ntracks = Be(b, 10, 2);
  out.division = static_cast<int>(Be(b, 12, 2));
  if (out.format > 1) return "format is neither 0 nor 1";
  if (out.format == 0 && ntracks != 1) return "format 0 with more than one track";
  if (out.division <= 0 || out.division >= 0x8000) return "division is not ticks per quarter note";
  size_t at = 14;
  for (std::uint32_t t = 0; t < ntracks; ++t) {
    if (at + 8 > b.size() || b.compare(at, 4, "MTrk") != 0) return "track " + std::to_string(t) + " missing";
    const size_t end = at + 8 + Be(b, at + 4, 4);
    if (end > b.size()) return "track " + std::to_string(t) + " runs past the file";
    size_t p = at + 8;
    MidiTrack track;
    long tick = 0;
    int running = 0;
    bool ended = false;
    auto var = [&](long& v) {
      v = 0;
      for (int n = 0; n < 4; ++n) {
        if (p >= end) return false;
        const int c = static_cast<unsigned char>(b[p++]);
        v = v << 7 | (c & 0x7F);
        if (!(c & 0x80)) return true;
      }
      return false;
    };
    while (p < end && !ended) {
      long delta = 0;
      if (!var(delta)) return "bad delta time in track " + std::to_string(t);
      tick += delta;
      if (p >= end) return "event cut off in track " + std::to_string(t);
      MidiEvent e;
      e.tick = tick;
      int status = static_cast<unsigned char>(b[p]);
      if (status & 0x80) {
        ++p;
      } else if (running) {
        status = running;
      } else {
        return "data byte without status in track " + std::to_string(t);
      }
      e.status = status;
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        if (status == 0xFF) {
          if (p >= end) return "meta event cut off";
          e.meta = static_cast<unsigned char>(b[p++]);
        }
        long len = 0;
        if (!var(len) || p + len > end) return "bad meta or sysex length in track " + std::to_string(t);
        e.meta_data = b.substr(p, len);
        p += len;
        running = 0;
        if (e.meta == 0x2F) {
          if (len != 0) return "end of track with data";
          track.end = tick;
          ended = true;
          continue;
        }
      } else if (status >= 0xF0) {
        return "system message in a file";
      } else {
        const int kind = status & 0xF0;
        const int count = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        if (p + count > end) return "channel message cut off";
        e.data1 = static_cast<unsigned char>(b[p++]);
        if (count == 2) e.data2 = static_cast<unsigned char>(b[p++]);
        if ((e.data1 | e.data2) & 0x80) return "data byte above 127";
        running = status;
      }
      track.events.push_back(std::move(e));
    }
    if (!ended) return "track " + std::to_string(t) + " has no end-of-track event";
    if (p != end) return "bytes after end of track in track " + std::to_string(t);
    out.tracks.push_back(std::move(track));
    at = end;
  }
  if (at != b.size()) return "bytes after the last track";
  return "";
}

long EndTick(const MidiFile& m) {
  long end = 0;
  for (const MidiTrack& t : m.tracks) end = std::max(end, t.end);
  return end;
}

// Seconds from the start to `tick`, through the tempo map (120 bpm until the
// first tempo event).
double SecondsAt(const MidiFile& m, long tick) {
  std::vector<std::pair<long, long>> tempos;  // tick, microseconds per quarter
  for (const MidiTrack& t : m.tracks) {
    for (const MidiEvent& e : t.events) {
      if (e.meta == 0x51 && e.meta_data.size() == 3) tempos.emplace_back(e.tick, Be(e.meta_data, 0, 3));
    }
  }
  std::stable_sort(tempos.begin(), tempos.end(), [](auto& a, auto& b) { return a.first < b.first; });
  double seconds = 0.0;
  long at = 0;
  long us = 500000;
  for (const auto& [t, v] : tempos) {
    if (t >= tick) break;
    seconds += static_cast<double>(t - at) * us / m.division / 1e6;
    at = t;
    us = v;
  }
  return seconds + static_cast<double>(tick - at) * us / m.division / 1e6;
}

// Whether `tick` is a bar line under the file's time signatures (4/4 until
// the first one); a change of metre off a bar line counts as not.
bool IsBarLine(const MidiFile& m, long tick) {
  std::vector<std::pair<long, long>> meters;  // tick, ticks per bar
  for (const MidiTrack& t : m.tracks) {
    for (const MidiEvent& e : t.events) {
      if (e.meta == 0x58 && e.meta_data.size() == 4) {
        const long num = static_cast<unsigned char>(e.meta_data[0]);
        const long den = 1L << static_cast<unsigned char>(e.meta_data[1]);
        meters.emplace_back(e.tick, num * m.division * 4 / den);
      }
    }
  }
  std::stable_sort(meters.begin(), meters.end(), [](auto& a, auto& b) { return a.first < b.first; });
  long bar_start = 0;
  long bar = 4L * m.division;
  for (const auto& [t, len] : meters) {
    if (t > tick) break;
    if ((t - bar_start) % bar != 0 || len <= 0) return false;
    bar_start = t;
    bar = len;
  }
  return (tick - bar_start) % bar == 0;
}

struct NoteSpan {
  int channel;
  int key;
  long on;
  long off;
};

// Every note of the file with the tick it starts and the tick it is released
// (-1 when never released).
std::vector<NoteSpan> Notes(const MidiFile& m) {
  std::vector<NoteSpan> notes;
  for (const MidiTrack& t : m.tracks) {
    std::map<std::pair<int, int>, std::vector<size_t>> sounding;
    for (const MidiEvent& e : t.events) {
      const int kind = e.status & 0xF0;
      const int channel = e.status & 0x0F;
      if (kind == 0x90 && e.data2 > 0) {
        sounding[{channel, e.data1}].push_back(notes.size());
        notes.push_back({channel, e.data1, e.tick, -1});
      } else if (kind == 0x80 || (kind == 0x90 && e.data2 == 0)) {
        auto& open = sounding[{channel, e.data1}];
        if (!open.empty()) {
          notes[open.front()].off = e.tick;
          open.erase(open.begin());
        }
      }
    }
  }
  return notes;
}

// ---------------------------------------------------------------------------
// Effects

class ShippedEffect : public testing::TestWithParam<const char*> {};

TEST_P(ShippedEffect, IsAShortMonoPcmSoundThatStartsAndEndsSilently) {
  const std::optional<Wav> wav = ParseWav(ReadBytes(DataDir() / GetParam()));
  ASSERT_TRUE(wav) << GetParam() << " is not a well-formed RIFF/WAVE file";
  EXPECT_EQ(wav->format, 1u) << "PCM";
  EXPECT_EQ(wav->channels, 1u);
  EXPECT_EQ(wav->bits, 16u);
  EXPECT_TRUE(wav->rate == 22050 || wav->rate == 44100) << wav->rate;
  const std::vector<std::int16_t>& s = wav->samples;
  ASSERT_GT(s.size(), 0u);
  EXPECT_LE(static_cast<double>(s.size()) / wav->rate, 0.5);

  // No click: the sound fades in from zero and out to zero, so neither its
  // first nor its last half millisecond comes near its loudest.
  const int peak = Peak(s, 0, s.size());
  const size_t edge = wav->rate / 2000;
  EXPECT_LE(std::abs(s.front()), 2);
  EXPECT_LE(std::abs(s.back()), 2);
  EXPECT_LT(Peak(s, 0, edge), peak / 4);
  EXPECT_LT(Peak(s, s.size() - edge, s.size()), peak / 4);

  EXPECT_GT(Rms(s, 0, s.size()), 32768 * 0.03) << "too quiet to hear";  // about -30 dBFS
  EXPECT_LT(peak, 32767) << "clipped";
}

TEST_P(ShippedEffect, LoadsWithTheMixer) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
  Mix_Chunk* chunk = Mix_LoadWAV((DataDir() / GetParam()).c_str());
  EXPECT_NE(chunk, nullptr) << Mix_GetError();
  if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_Quit();
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedEffect,
                         testing::Values("ok_01.wav", "ok_02.wav", "miss.wav", "ready.wav", "go.wav"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           std::string name = p.param;
                           return name.substr(0, name.find('.'));
                         });

// ---------------------------------------------------------------------------
// Tunes

struct TuneCase {
  const char* file;
  double min_seconds;
  double max_seconds;
  bool loops;  // the game plays it over and over
};

std::ostream& operator<<(std::ostream& os, const TuneCase& c) { return os << c.file; }

class ShippedTune : public testing::TestWithParam<TuneCase> {
 protected:
  MidiFile Load() {
    MidiFile m;
    const std::string problem = ParseSmf(ReadBytes(DataDir() / GetParam().file), m);
    EXPECT_EQ(problem, "") << GetParam().file;
    return m;
  }
};

TEST_P(ShippedTune, IsAStandardMidiFileOfTheRightLength) {
  const MidiFile m = Load();
  ASSERT_FALSE(m.tracks.empty());
  const double seconds = SecondsAt(m, EndTick(m));
  EXPECT_GE(seconds, GetParam().min_seconds);
  EXPECT_LE(seconds, GetParam().max_seconds);
}

TEST_P(ShippedTune, IsGeneralMidiWithDrumsOnChannelTen) {
  const MidiFile m = Load();
  // Every melodic channel chooses its instrument before it plays.
  std::map<int, long> program_at;
  for (const MidiTrack& t : m.tracks) {
    for (const MidiEvent& e : t.events) {
      if ((e.status & 0xF0) == 0xC0 && !program_at.count(e.status & 0x0F)) program_at[e.status & 0x0F] = e.tick;
    }
  }
  bool drums = false;
  for (const NoteSpan& n : Notes(m)) {
    if (n.channel == 9) {
      drums = true;
      continue;
    }
    ASSERT_TRUE(program_at.count(n.channel)) << "channel " << n.channel + 1 << " has no program";
    EXPECT_LE(program_at[n.channel], n.on) << "channel " << n.channel + 1;
  }
  EXPECT_TRUE(drums);
}

TEST_P(ShippedTune, EndsCleanlyOnABarLine) {
  const MidiFile m = Load();
  const long end = EndTick(m);
  // Every track ends together, on the last bar line, with every note
  // released by then; for a tune that loops, the music runs right up to that
  // line and starts again at once, so the repeat has no gap.
  for (size_t i = 0; i < m.tracks.size(); ++i) EXPECT_EQ(m.tracks[i].end, end) << "track " << i;
  EXPECT_TRUE(IsBarLine(m, end)) << "ends at tick " << end;
  long first_on = end;
  long last_off = 0;
  for (const NoteSpan& n : Notes(m)) {
    EXPECT_NE(n.off, -1) << "key " << n.key << " from tick " << n.on << " is never released";
    EXPECT_LT(n.on, end);
    first_on = std::min(first_on, n.on);
    last_off = std::max(last_off, n.off);
  }
  if (GetParam().loops) {
    EXPECT_EQ(first_on, 0) << "begins with silence";
    EXPECT_EQ(last_off, end) << "ends with silence";
  }
}

// The tune through the game's own path: its synthesiser with the game's
// settings at full volume, read out through the mixer's music hook, `passes`
// times through and on to silence; written to a WAV file and read back.
Wav RenderThroughTheGame(const fs::path& tune, int passes, const fs::path& out) {
  tavrin::Synthesiser synth(tavrin::DefaultSoundFonts(), tavrin::TuneSynthesiserSettings(44100));
  synth.SetGain(tavrin::MusicGainFor(968));
  synth.Play(synth.AddTune(tavrin::ReadMidiTune(ReadBytes(tune), 44100)), passes);
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> chunk(2 * 1024);
  while (synth.Sounding() && samples.size() < 2u * 44100 * 600) {
    tavrin::MixMusic(&synth, reinterpret_cast<Uint8*>(chunk.data()), static_cast<int>(chunk.size() * 2));
    samples.insert(samples.end(), chunk.begin(), chunk.end());
  }
  std::string data;
  for (std::int16_t v : samples) data += std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  std::ofstream(out, std::ios::binary) << "RIFF" << Le32Bytes(36 + data.size()) << "WAVEfmt " << Le32Bytes(16)
                                       << Le16Bytes(1) << Le16Bytes(2) << Le32Bytes(44100) << Le32Bytes(44100 * 4)
                                       << Le16Bytes(4) << Le16Bytes(16) << "data" << Le32Bytes(data.size()) << data;
  std::optional<Wav> wav = ParseWav(ReadBytes(out));
  EXPECT_TRUE(wav);
  return wav.value_or(Wav{});
}

// The tune through the fluidsynth program, with FluidSynth's own player and
// settings, at the gain SDL2_mixer gave FluidSynth at full music volume.
Wav RenderWithFluidsynth(const fs::path& soundfont, const fs::path& tune, const fs::path& out) {
  const std::string fluidsynth = TAVRIN_FLUIDSYNTH;
  EXPECT_FALSE(fluidsynth.empty()) << "fluidsynth not found (scripts/install-deps.sh installs it)";
  EXPECT_EQ(RunCommand(Quote(fluidsynth) + " -q -n -i -g 1.2 -r 44100 -T wav -O s16 -F " + Quote(out) + " " +
                       Quote(soundfont) + " " + Quote(tune) + " >/dev/null 2>&1"),
            0);
  std::optional<Wav> wav = ParseWav(ReadBytes(out));
  EXPECT_TRUE(wav);
  return wav.value_or(Wav{});
}

double Db(double ratio) { return 20 * std::log10(ratio); }

// The shift in frames, within +-maxLag, at which the left channel of `b` from
// frame bFrom best matches that of `a` from aFrom over `frames` frames.
long BestLag(const std::vector<std::int16_t>& a, size_t aFrom, const std::vector<std::int16_t>& b, size_t bFrom,
             long frames, long maxLag) {
  long best = 0;
  double bestScore = -1e300;
  for (long lag = -maxLag; lag <= maxLag; ++lag) {
    double dot = 0, energy = 0;
    for (long i = 0; i < frames; ++i) {
      const double x = a[2 * (aFrom + i)], y = b[2 * (bFrom + i + lag)];
      dot += x * y;
      energy += y * y;
    }
    const double score = energy > 0 ? dot / std::sqrt(energy) : 0;
    if (score > bestScore) bestScore = score, best = lag;
  }
  return best;
}

// The largest step between two samples of one channel in [from, to).
int LargestStep(const std::vector<std::int16_t>& s, size_t from, size_t to) {
  int largest = 0;
  for (size_t i = std::max<size_t>(from, 2); i < std::min(to, s.size()); ++i) {
    largest = std::max(largest, std::abs(s[i] - s[i - 2]));
  }
  return largest;
}

// Our path against FluidSynth's own: as loud within 1 dB over the first pass.
// For a looping tune, the second pass starts right at the end of the first
// (its opening lines up with the first pass's within FluidSynth's 64-frame
// block), every 10 ms around the loop point sounds, and no step there is
// steeper than the music's around it.
TEST_P(ShippedTune, SoundsThroughTheGamesSynthesiserAsThroughFluidSynth) {
  const MidiFile m = Load();
  TempDir dir;
  const fs::path tune = DataDir() / GetParam().file;
  const Wav ours = RenderThroughTheGame(tune, GetParam().loops ? 2 : 1, dir.path() / "ours.wav");
  const Wav theirs = RenderWithFluidsynth(kSoundFont, tune, dir.path() / "fluidsynth.wav");
  ASSERT_EQ(ours.channels, 2u);
  ASSERT_EQ(theirs.channels, 2u);
  const auto at = [](double seconds) { return 2 * static_cast<size_t>(seconds * 44100); };
  const size_t end = at(SecondsAt(m, EndTick(m)));
  ASSERT_GE(ours.samples.size(), end);
  ASSERT_GE(theirs.samples.size(), end);
  const double loudness = Db(Rms(ours.samples, 0, end) / Rms(theirs.samples, 0, end));
  EXPECT_LT(std::abs(loudness), 1.0) << "ours is " << loudness << " dB louder";
  if (!GetParam().loops) return;

  ASSERT_GE(ours.samples.size(), end + at(0.6));
  const long lag = BestLag(ours.samples, 2205, ours.samples, end / 2 + 2205, 22050, 2205);
  EXPECT_LE(std::abs(lag), 64) << "the second pass starts " << lag << " frames late";
  for (size_t from = end - at(0.1); from < end + at(0.1); from += at(0.01)) {
    EXPECT_GT(Rms(ours.samples, from, from + at(0.01)), 32768 * 0.01)
        << "silent " << (static_cast<double>(from) - static_cast<double>(end)) / 2 / 44100 << " s from the loop point";
  }
  // A click is a step steeper than the music around it, or than the first
  // pass's own opening, which the loop point repeats.
  const int around = std::max({LargestStep(ours.samples, end - at(0.2), end - at(0.002)),
                               LargestStep(ours.samples, end + at(0.002), end + at(0.2)),
                               LargestStep(ours.samples, 0, at(0.002))});
  EXPECT_LE(LargestStep(ours.samples, end - at(0.002), end + at(0.002)), around * 5 / 4) << "a click at the loop point";
}

// The soundfont cut down to a tune's presets plays it exactly as the whole.
TEST_P(ShippedTune, PlaysTheSameFromTheCutSoundfont) {
  TempDir dir;
  const fs::path tune = DataDir() / GetParam().file;
  const tavrin::SoundFontSubset subset =
      tavrin::SoundFontFile(kSoundFont).Subset(tavrin::PresetsKeptFor(tavrin::ReadMidiTune(ReadBytes(tune), 44100)));
  std::string bytes(subset.Size(), '\0');
  std::FILE* original = std::fopen(kSoundFont, "rb");
  ASSERT_NE(original, nullptr);
  EXPECT_TRUE(subset.Read(original, 0, bytes.data(), bytes.size()));
  std::fclose(original);
  std::ofstream(dir.path() / "cut.sf2", std::ios::binary) << bytes;
  EXPECT_LT(bytes.size(), fs::file_size(kSoundFont));
  const Wav whole = RenderWithFluidsynth(kSoundFont, tune, dir.path() / "whole.wav");
  const Wav cut = RenderWithFluidsynth(dir.path() / "cut.sf2", tune, dir.path() / "cut.wav");
  ASSERT_FALSE(whole.samples.empty());
  EXPECT_TRUE(cut.samples == whole.samples) << "the cut soundfont sounds different";
}

// Rendered through FluidSynth with the game's sound font at the gain SDL2_mixer
// gives it at full music volume, the tune is heard from its first moment,
// does not clip, and for a looping tune still sounds in its last moment.
TEST_P(ShippedTune, SoundsThroughFluidSynthWithoutClipping) {
  const std::string fluidsynth = TAVRIN_FLUIDSYNTH;
  ASSERT_FALSE(fluidsynth.empty()) << "fluidsynth not found (scripts/install-deps.sh installs it)";
  const MidiFile m = Load();
  TempDir dir;
  const fs::path out = dir.path() / "render.wav";
  ASSERT_EQ(RunCommand(Quote(fluidsynth) + " -q -n -i -g 1.2 -r 44100 -T wav -O s16 -F " + Quote(out) + " " +
                Quote(kSoundFont) + " " + Quote(DataDir() / GetParam().file) + " >/dev/null 2>&1"),
            0);
  const std::optional<Wav> wav = ParseWav(ReadBytes(out));
  ASSERT_TRUE(wav);
  ASSERT_EQ(wav->rate, 44100u);
  const std::vector<std::int16_t>& s = wav->samples;
  const size_t frame = wav->channels;
  const auto at = [&](double seconds) { return static_cast<size_t>(seconds * 44100) * frame; };
  const double floor = 32768 * 0.01;  // -40 dBFS
  EXPECT_GT(Rms(s, 0, s.size()), 32768 * 0.05) << "too quiet overall";
  EXPECT_GT(Rms(s, 0, at(0.1)), floor) << "silent at the start";
  EXPECT_LT(Peak(s, 0, s.size()), 32767) << "clips at full volume";
  const double end = SecondsAt(m, EndTick(m));
  ASSERT_GE(s.size(), at(end));
  if (GetParam().loops) {
    EXPECT_GT(Rms(s, at(end - 0.25), at(end)), floor) << "silent before the loop point";
  }
}

INSTANTIATE_TEST_SUITE_P(Data, ShippedTune,
                         testing::Values(TuneCase{"title.mid", 30, 60, false}, TuneCase{"BGM.MID", 45, 600, true},
                                         TuneCase{"BGM2.MID", 45, 600, true}),
                         [](const testing::TestParamInfo<TuneCase>& p) {
                           std::string name = p.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(ShippedTunes, SecondGameTuneIsFasterThanTheFirst) {
  auto first_tempo = [](const char* file) {
    MidiFile m;
    EXPECT_EQ(ParseSmf(ReadBytes(DataDir() / file), m), "");
    return SecondsAt(m, m.division);  // length of the first beat
  };
  EXPECT_LT(first_tempo("BGM2.MID"), first_tempo("BGM.MID"));
}

// ---------------------------------------------------------------------------
// The programs that made them

void ExpectToolRemakesData(const std::string& tool, const std::vector<std::string>& files) {
  ASSERT_FALSE(tool.empty());
  TempDir dir;
  ASSERT_EQ(RunCommand(Quote(tool) + " " + Quote(dir.path())), 0) << tool;
  for (const std::string& f : files) {
    const std::string made = ReadBytes(dir.path() / f);
    ASSERT_FALSE(made.empty()) << f << " not written";
    EXPECT_TRUE(made == ReadBytes(DataDir() / f)) << "data/" << f << " differs from what " << tool
                                                  << " writes now: run it into data/ and commit both";
  }
  size_t written = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++written;
  EXPECT_EQ(written, files.size()) << "writes files that are not shipped";
}

TEST(AssetTools, MakeSoundsWritesTheShippedEffects) {
  ExpectToolRemakesData(TAVRIN_TOOL_MAKE_SOUNDS, {"ok_01.wav", "ok_02.wav", "miss.wav", "ready.wav", "go.wav"});
}

TEST(AssetTools, MakeTunesWritesTheShippedTunes) {
  ExpectToolRemakesData(TAVRIN_TOOL_MAKE_TUNES, {"title.mid", "BGM.MID", "BGM2.MID"});
}

}  // namespace
