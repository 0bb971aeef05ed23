// make-tunes: writes the game's three tunes as Standard MIDI Files (format 1,
// 480 ticks a quarter note, General MIDI) into the folder named on the
// command line:
//
//   make-tunes OUT_DIR
//
// title.mid plays once on the title screen; BGM.MID and BGM2.MID are looped by
// the game, so each ends with every track's end exactly on its last bar line,
// every note released by then, and sound from the first tick on.
//
// The tunes are written out below as note text (melodies) and one-bar rhythm
// grids (chords, bass, drums) over a chord chart, one chord symbol per bar.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr long kPpq = 480;
constexpr long kBar = 4 * kPpq;  // every tune is in 4/4
constexpr long kStep = kPpq / 4;  // one cell of a rhythm grid: a sixteenth
constexpr int kStepsPerBar = 16;
constexpr int kDrumChannel = 9;  // channel 10

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make-tunes: %s\n", what.c_str());
  std::exit(1);
}

// ---------------------------------------------------------------------------
// Tracks and the file format

struct Event {
  long tick;
  int order;  // at one tick: set-up first, then note-offs, then note-ons
  std::vector<std::uint8_t> bytes;
};

struct Track {
  std::string name;
  int channel = 0;
  std::vector<Event> events;

  void Raw(long tick, int order, std::vector<std::uint8_t> bytes) {
    events.push_back({tick, order, std::move(bytes)});
  }
  void Control(long tick, int controller, int value) {
    Raw(tick, 0, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
                  static_cast<std::uint8_t>(value)});
  }
  void Note(long tick, long len, int key, int velocity) {
    if (key < 0 || key > 127 || len <= 0) Fail("note out of range in " + name);
    velocity = std::clamp(velocity, 1, 127);
    Raw(tick, 2, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                  static_cast<std::uint8_t>(velocity)});
    Raw(tick + len, 1, {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 64});
  }
};

// An instrument's track with its General MIDI program and mixer settings.
Track Instrument(std::string name, int channel, int program, int volume, int pan, int reverb) {
  Track t;
  t.name = std::move(name);
  t.channel = channel;
  if (channel != kDrumChannel) {
    t.Raw(0, 0, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)});
  }
  t.Control(0, 7, volume);
  t.Control(0, 10, pan);
  t.Control(0, 91, reverb);
  t.Control(0, 93, 0);  // no chorus
  return t;
}

struct Song {
  std::string title;
  int sharps = 0;  // key signature: sharps (negative: flats)
  bool minor = false;
  std::vector<std::pair<long, int>> tempos;  // tick, beats per minute
  int bars = 0;
  std::vector<Track> tracks;
};

void PutVar(std::string& out, unsigned long v) {
  unsigned char buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while ((v >>= 7) != 0) buf[n++] = 0x80 | (v & 0x7F);
  while (n > 0) out += static_cast<char>(buf[--n]);
}

void PutBE(std::string& out, unsigned long v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void Meta(Track& t, long tick, int type, const std::string& data) {
  std::vector<std::uint8_t> bytes = {0xFF, static_cast<std::uint8_t>(type)};
  std::string len;
  PutVar(len, data.size());
  bytes.insert(bytes.end(), len.begin(), len.end());
  bytes.insert(bytes.end(), data.begin(), data.end());
  t.Raw(tick, 0, std::move(bytes));
}

std::string Chunk(std::vector<Event> events, long end) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::string body;
  long at = 0;
  for (const Event& e : events) {
    if (e.tick > end) Fail("an event lies past the end of the tune");
    PutVar(body, e.tick - at);
    body.append(e.bytes.begin(), e.bytes.end());
    at = e.tick;
  }
  PutVar(body, end - at);  // end of track, exactly on the last bar line
  body += "\xFF\x2F";
  body += '\0';
  std::string out = "MTrk";
  PutBE(out, body.size(), 4);
  return out + body;
}

std::string Smf(const Song& song) {
  const long end = song.bars * kBar;
  Track conductor;
  Meta(conductor, 0, 0x03, song.title);
  Meta(conductor, 0, 0x58, std::string("\x04\x02\x18\x08", 4));  // 4/4
  Meta(conductor, 0, 0x59, std::string{static_cast<char>(song.sharps), static_cast<char>(song.minor)});
  for (const auto& [tick, bpm] : song.tempos) {
    const unsigned long us = 60000000UL / bpm;
    Meta(conductor, tick, 0x51,
         std::string{static_cast<char>(us >> 16), static_cast<char>((us >> 8) & 0xFF),
                     static_cast<char>(us & 0xFF)});
  }
  std::string out = "MThd";
  PutBE(out, 6, 4);
  PutBE(out, 1, 2);  // format 1
  PutBE(out, song.tracks.size() + 1, 2);
  PutBE(out, kPpq, 2);
  out += Chunk(conductor.events, end);
  for (const Track& t : song.tracks) {
    Track name;
    Meta(name, 0, 0x03, t.name);
    std::vector<Event> events = name.events;
    events.insert(events.end(), t.events.begin(), t.events.end());
    out += Chunk(std::move(events), end);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Note names and chord symbols

constexpr int kLetterPitch[] = {9, 11, 0, 2, 4, 5, 7};  // A..G, from C

// The pitch class of the note name at s[i] ("F#", "Bb"), i moved past it.
int PitchClass(std::string_view s, size_t& i) {
  if (i >= s.size() || s[i] < 'A' || s[i] > 'G') Fail("bad note name: " + std::string(s));
  int pc = kLetterPitch[s[i++] - 'A'];
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) pc += s[i++] == '#' ? 1 : -1;
  return (pc + 12) % 12;
}

// "C4" is key 60; "F#5", "Bb3". The octave belongs to the letter.
int Key(std::string_view s) {
  if (s.empty() || s[0] < 'A' || s[0] > 'G') Fail("bad note name: " + std::string(s));
  int key = kLetterPitch[s[0] - 'A'];
  size_t i = 1;
  while (i < s.size() && (s[i] == '#' || s[i] == 'b')) key += s[i++] == '#' ? 1 : -1;
  if (i >= s.size() || s[i] < '0' || s[i] > '9') Fail("bad note name: " + std::string(s));
  return key + 12 * (std::atoi(std::string(s.substr(i)).c_str()) + 1);
}

struct Chord {
  int root;  // pitch class
  int bass;  // pitch class of the bass note (the root unless a slash says)
  std::vector<int> tones;  // intervals above the root
};

Chord ParseChord(std::string_view s) {
  static const std::map<std::string, std::vector<int>, std::less<>> kQualities = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},    {"6", {0, 4, 7, 9}},
      {"add9", {0, 4, 7, 14}}, {"m6", {0, 3, 7, 9}},
  };
  size_t i = 0;
  Chord c;
  c.root = PitchClass(s, i);
  c.bass = c.root;
  const size_t slash = s.find('/');
  const std::string_view quality = s.substr(i, slash == std::string_view::npos ? s.npos : slash - i);
  const auto q = kQualities.find(quality);
  if (q == kQualities.end()) Fail("unknown chord: " + std::string(s));
  c.tones = q->second;
  if (slash != std::string_view::npos) {
    size_t j = slash + 1;
    c.bass = PitchClass(s, j);
  }
  return c;
}

// Words split at spaces; a bar line "|" is always a word of its own.
std::vector<std::string> Words(std::string_view text) {
  std::string spaced;
  for (char c : text) spaced += c == '|' ? std::string(" | ") : std::string(1, c);
  std::istringstream in{spaced};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A chord chart: one entry per bar, each one chord or several that share the
// bar evenly ("Gm7 C7").
struct Chart {
  std::vector<std::vector<Chord>> bars;

  explicit Chart(std::initializer_list<std::string_view> bar_texts) {
    for (std::string_view text : bar_texts) {
      std::vector<Chord> chords;
      for (const std::string& w : Words(text)) chords.push_back(ParseChord(w));
      bars.push_back(std::move(chords));
    }
  }
  int Size() const { return static_cast<int>(bars.size()); }
  // The chord sounding at a step of a bar.
  const Chord& At(int bar, int step) const {
    const auto& cs = bars[bar];
    return cs[step * cs.size() / kStepsPerBar];
  }
  // The chord after the one at (bar, step): where an approach note leads.
  const Chord& Next(int bar, int step) const {
    const auto& cs = bars[bar];
    const size_t idx = step * cs.size() / kStepsPerBar;
    if (idx + 1 < cs.size()) return cs[idx + 1];
    return bars[(bar + 1) % bars.size()].front();
  }
  // Steps at which a chord begins within a bar.
  bool ChangesAt(int bar, int step) const {
    const size_t n = bars[bar].size();
    return (step * n) % kStepsPerBar == 0;
  }
};

// The chord's tones as keys, each placed in the octave from `low` up.
std::vector<int> Voicing(const Chord& c, int low) {
  std::vector<int> keys;
  for (int interval : c.tones) {
    const int pc = (c.root + interval) % 12;
    int key = low + ((pc - low) % 12 + 12) % 12;
    keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// ---------------------------------------------------------------------------
// Writing parts

// Velocity shaped by where a note falls: the downbeat leans, off-beats lift.
int Accent(long tick, int velocity) {
  const long in_bar = tick % kBar;
  if (in_bar == 0) return velocity + 8;
  if (in_bar % kPpq == 0) return velocity + 2;
  if (in_bar % (kPpq / 2) == 0) return velocity - 4;
  return velocity - 8;
}

long Duration(std::string_view text) {
  long total = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    const int denom = std::atoi(std::string(text.substr(i, j - i)).c_str());
    if (denom <= 0 || (4 * kPpq) % denom != 0) Fail("bad duration: " + std::string(text));
    long len = 4 * kPpq / denom;
    if (j < text.size() && text[j] == '.') {
      len += len / 2;
      ++j;
    }
    total += len;
    if (j < text.size() && text[j] != '+') Fail("bad duration: " + std::string(text));
    i = j + 1;
  }
  return total;
}

// A melody in note text from bar `bar`: "C5:4 F5:8. r:16 | ..." (key:length,
// lengths as note values, "." dotted, "+" tied, "r" a rest, "|" a bar line,
// checked). Notes sound for `legato` of their length.
void Line(Track& t, int bar, std::string_view text, int velocity, double legato = 0.92,
          int transpose = 0) {
  const long start = bar * kBar;
  long at = start;
  for (const std::string& w : Words(text)) {
    if (w == "|") {
      if ((at - start) % kBar != 0) Fail(t.name + ": a bar does not add up before bar " +
                                         std::to_string((at - start) / kBar + bar));
      continue;
    }
    const size_t colon = w.find(':');
    if (colon == std::string::npos) Fail("bad note: " + w);
    const long len = Duration(std::string_view(w).substr(colon + 1));
    if (w.substr(0, colon) != "r") {
      const long sounding = std::max<long>(len - 240, static_cast<long>(len * legato));
      t.Note(at, sounding, Key(w.substr(0, colon)) + transpose, Accent(at, velocity));
    }
    at += len;
  }
  if ((at - start) % kBar != 0) Fail(t.name + ": the line does not end on a bar line");
}

// Length in steps of the hit at `step` of a grid: itself and the '-' after it.
int HeldSteps(const std::string& grid, int step) {
  int n = 1;
  while (step + n < static_cast<int>(grid.size()) && grid[step + n] == '-') ++n;
  return n;
}

// The parts below play the chart's bars first .. first+count-1 (all of them
// by default), the first of them at bar `bar` of the tune, to a rhythm grid of
// sixteenths that repeats every bar (or every few bars, if it is longer).

// Block chords: 'x' strikes the chord, '-' holds it, '.' rests. A held chord
// is struck anew where the chart changes chord.
void Comp(Track& t, int bar, const Chart& chart, const std::string& grid, int low, int velocity,
          int first = 0, int count = -1) {
  if (grid.size() % kStepsPerBar != 0) Fail(t.name + ": grid is not whole bars");
  const int bars_in_grid = static_cast<int>(grid.size()) / kStepsPerBar;
  if (count < 0) count = chart.Size() - first;
  for (int b = first; b < first + count; ++b) {
    const int offset = ((b - first) % bars_in_grid) * kStepsPerBar;
    const std::string cells = grid.substr(offset, kStepsPerBar);
    for (int s = 0; s < kStepsPerBar; ++s) {
      const bool struck = cells[s] == 'x' || (cells[s] == '-' && chart.ChangesAt(b, s) && s > 0);
      if (!struck) continue;
      int held = HeldSteps(cells, s);
      for (int k = 1; k < held; ++k) {
        if (chart.ChangesAt(b, s + k)) {
          held = k;
          break;
        }
      }
      const long tick = (bar + b - first) * kBar + s * kStep;
      const long len = held * kStep - (s + held == kStepsPerBar ? 0 : 20);
      for (int key : Voicing(chart.At(b, s), low)) t.Note(tick, len, key, Accent(tick, velocity));
    }
  }
}

// Broken chords: digits pick the chord's tones counted up from `low` (0 the
// lowest, going on into the next octaves), '-' holds, '.' rests.
void Arpeggio(Track& t, int bar, const Chart& chart, const std::string& grid, int low, int velocity,
              int first = 0, int count = -1) {
  if (grid.size() % kStepsPerBar != 0) Fail(t.name + ": grid is not whole bars");
  const int bars_in_grid = static_cast<int>(grid.size()) / kStepsPerBar;
  if (count < 0) count = chart.Size() - first;
  for (int b = first; b < first + count; ++b) {
    const int offset = ((b - first) % bars_in_grid) * kStepsPerBar;
    const std::string cells = grid.substr(offset, kStepsPerBar);
    for (int s = 0; s < kStepsPerBar; ++s) {
      if (cells[s] < '0' || cells[s] > '9') continue;
      const std::vector<int> tones = Voicing(chart.At(b, s), low);
      const int n = cells[s] - '0';
      const int key = tones[n % tones.size()] + 12 * (n / static_cast<int>(tones.size()));
      const int held = HeldSteps(cells, s);
      const long tick = (bar + b - first) * kBar + s * kStep;
      const long len = held * kStep - (s + held == kStepsPerBar ? 0 : 10);
      t.Note(tick, len, key, Accent(tick, velocity));
    }
  }
}

// A bass line: 'R' the chord's bass note, '5' its fifth, '3' its third, '8'
// the octave above, '7' its seventh (the octave if it has none), 'a' a
// semitone below the next chord's bass, '-' holds, '.' rests. The bass note
// sits between `low` and an octave above.
void Bass(Track& t, int bar, const Chart& chart, const std::string& grid, int low, int velocity,
          int first = 0, int count = -1) {
  if (grid.size() % kStepsPerBar != 0) Fail(t.name + ": grid is not whole bars");
  const int bars_in_grid = static_cast<int>(grid.size()) / kStepsPerBar;
  if (count < 0) count = chart.Size() - first;
  auto place = [low](int pc) { return low + ((pc - low) % 12 + 12) % 12; };
  for (int b = first; b < first + count; ++b) {
    const int offset = ((b - first) % bars_in_grid) * kStepsPerBar;
    const std::string cells = grid.substr(offset, kStepsPerBar);
    for (int s = 0; s < kStepsPerBar; ++s) {
      const char c = cells[s];
      if (c == '-' || c == '.') continue;
      const Chord& chord = chart.At(b, s);
      const int root = place(chord.bass);
      int key = root;
      switch (c) {
        case 'R': break;
        case '5': key = place(chord.root) + 7; break;
        case '3': key = place(chord.root) + chord.tones[1]; break;
        case '8': key = root + 12; break;
        case '7': key = place(chord.root) + (chord.tones.size() > 3 ? chord.tones[3] : 12); break;
        case 'a': key = place(chart.Next(b, s).bass) - 1; break;
        default: Fail(t.name + ": bad bass cell");
      }
      const int held = HeldSteps(cells, s);
      const long tick = (bar + b - first) * kBar + s * kStep;
      const long len = held * kStep - (s + held == kStepsPerBar ? 0 : 24);
      t.Note(tick, len, key, Accent(tick, velocity));
    }
  }
}

// General MIDI drum keys.
enum Drum {
  kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kLowTom = 45,
  kPedalHat = 44, kOpenHat = 46, kMidTom = 47, kHighTom = 50, kCrash = 49, kRide = 51,
  kTambourine = 54, kShaker = 70,
};

struct Lane {
  Drum drum;
  std::string grid;  // 'X' loud, 'x' normal, 'o' soft, 'g' ghost, '.' nothing
};
using Groove = std::vector<Lane>;

// Drum lanes over `bars` bars from `bar`, each grid repeating if shorter.
void Drums(Track& t, int bar, int bars, const Groove& groove, int level = 100) {
  for (const Lane& lane : groove) {
    if (lane.grid.size() % kStepsPerBar != 0) Fail("drum grid is not whole bars");
    for (int b = 0; b < bars; ++b) {
      for (int s = 0; s < kStepsPerBar; ++s) {
        const char c = lane.grid[(b * kStepsPerBar + s) % lane.grid.size()];
        int v = 0;
        switch (c) {
          case 'X': v = 118; break;
          case 'x': v = 94; break;
          case 'o': v = 66; break;
          case 'g': v = 42; break;
          case '.': continue;
          default: Fail("bad drum cell");
        }
        t.Note((bar + b) * kBar + s * kStep, kStep / 2, lane.drum, v * level / 100);
      }
    }
  }
}

void Hit(Track& t, int bar, Drum drum, int velocity) { t.Note(bar * kBar, kStep / 2, drum, velocity); }

// ---------------------------------------------------------------------------
// title.mid: "Open Window". F major, 112 bpm easing to 84 over the last two
// bars; 22 bars, about 48 s, played once.
// Intro (2) | A (8) | B (8) | A, second half, closing (4).

Song Title() {
  Song song;
  song.title = "Tavrin - Open Window";
  song.sharps = -1;
  song.bars = 22;
  song.tempos = {{0, 112}, {20 * kBar, 104}, {20 * kBar + 2 * kPpq, 96}, {21 * kBar, 84}};

  Track flute = Instrument("Flute", 0, 73, 96, 70, 48);
  Track glock = Instrument("Glockenspiel", 4, 9, 110, 84, 52);
  Track piano = Instrument("Electric piano", 1, 4, 80, 48, 40);
  Track strings = Instrument("Strings", 3, 48, 40, 84, 56);
  Track bass = Instrument("Bass", 2, 32, 88, 64, 20);
  Track drums = Instrument("Drums", kDrumChannel, 0, 82, 64, 30);

  const Chart intro{"Bbmaj7", "C"};
  const Chart a{"F", "Dm", "Bb", "C", "F", "Dm", "Gm7 C7", "F"};
  const Chart b{"Bbmaj7", "C", "Am7", "Dm7", "Gm7", "Am7", "Bb", "C7"};
  const Chart close{"F", "Dm", "Gm7 C7", "F"};

  const std::string a_tune =
      "C5:4 F5:4 A5:4. G5:8 | F5:4 D5:4 A4:2 | Bb4:4 D5:8 F5:8 G5:4 F5:8 D5:8 | E5:4. D5:8 C5:2 |"
      "C5:4 F5:4 A5:4. C6:8 | D6:4 C6:8 A5:8 F5:2 | Bb5:4 A5:8 G5:8 E5:4 G5:4 | F5:2. r:4";
  const std::string b_tune =
      "D5:8 F5:8 A5:8 F5:8 D6:4 A5:4 | G5:4. E5:8 C5:2 | C5:8 E5:8 A5:8 E5:8 C6:4 A5:8 G5:8 |"
      "A5:2 F5:4 D5:4 | Bb4:8 D5:8 G5:8 Bb5:8 A5:4 G5:4 | E5:4. G5:8 C6:4 A5:4 |"
      "F5:8 G5:8 A5:8 Bb5:8 D6:4 C6:8 Bb5:8 | C6:2 Bb5:4 G5:4";
  const std::string close_tune =
      "C5:4 F5:4 A5:4. C6:8 | D6:4 C6:8 A5:8 F5:2 | Bb5:4 A5:8 G5:8 E5:4 G5:4 | F5:2. r:4";

  // Intro: the glockenspiel calls, the piano ripples, IV-V leads into the tune.
  Line(glock, 0, "D6:8 F6:8 A5:8 F6:8 D6:4 C6:4 | E6:8 G6:8 C6:8 G6:8 E6:4 r:4", 116);
  Arpeggio(piano, 0, intro, "0-1-2-3-4-3-2-1-", 53, 70);
  Bass(bass, 0, intro, "R-------5-------", 36, 88);
  Drums(drums, 0, 2, {{kClosedHat, "o.g.o.g.o.g.o.g."}, {kShaker, "........o.o.o.o."}});

  // A: the tune on the flute; Charleston-like piano chords; the glockenspiel
  // joins for the answering phrase.
  Line(flute, 2, a_tune, 92);
  Line(glock, 6, "C5:4 F5:4 A5:4. C6:8 | D6:4 C6:8 A5:8 F5:2 | Bb5:4 A5:8 G5:8 E5:4 G5:4 | F5:2. r:4", 88);
  Comp(piano, 2, a, "x-----x-x-------", 55, 72);
  Bass(bass, 2, a, "R-----5-R-----5-", 36, 96);
  Hit(drums, 2, kCrash, 84);
  Drums(drums, 2, 7,
        {{kKick, "X.....x.x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.o.x.o.x.o.x.o."}});
  Drums(drums, 9, 1,
        {{kKick, "X.....x.x......."}, {kSideStick, "....x..........."}, {kClosedHat, "x.o.x.o.x.o....."},
         {kSnare, "............o.xx"}});

  // B: rising phrases over the relative minor; strings hold the chords, the
  // piano turns to broken chords, the drums open up to a snare backbeat.
  Line(flute, 10, b_tune, 94);
  Comp(strings, 10, b, "x---------------", 53, 64);
  Arpeggio(piano, 10, b, "0-1-2-3-4-3-2-1-", 53, 66);
  Bass(bass, 10, b, "R-------R---5---", 36, 96);
  Hit(drums, 10, kCrash, 90);
  Drums(drums, 10, 7,
        {{kKick, "X.......x.x....."}, {kSnare, "....x.......x..."}, {kClosedHat, "x.o.x.o.x.o.x.o."}});
  Drums(drums, 17, 1,
        {{kKick, "X.......x......."}, {kSnare, "....x...x.o.x.xx"}, {kClosedHat, "x.o.x.o........."}});

  // Closing: the answering phrase once more, everyone together, slowing to
  // a held F major chord. The tune is not looped: its last beat is left for
  // the chord to die away in, since the mixer stops at the end of the file.
  Line(flute, 18, close_tune, 96, 0.96);
  Line(glock, 18, close_tune, 88, 0.96);
  Comp(strings, 18, close, "x---------------", 53, 70, 0, 3);
  Comp(strings, 21, close, "x-----------....", 53, 70, 3, 1);
  Comp(piano, 18, close, "x-----x-x-------", 55, 74, 0, 3);
  Comp(piano, 21, close, "x-----------....", 55, 74, 3, 1);
  Bass(bass, 18, close, "R-----5-R-----5-", 36, 98, 0, 3);
  Bass(bass, 21, close, "R-----------....", 36, 98, 3, 1);
  Hit(drums, 18, kCrash, 88);
  Drums(drums, 18, 3,
        {{kKick, "X.....x.x......."}, {kSideStick, "....x.......x..."}, {kClosedHat, "x.o.x.o.x.o.x.o."}});
  Hit(drums, 21, kCrash, 96);
  Hit(drums, 21, kKick, 100);

  song.tracks = {flute, glock, piano, strings, bass, drums};
  return song;
}

// ---------------------------------------------------------------------------
// BGM.MID: "Keys in Motion". G major, 128 bpm, 32 bars = 60 s, looped.
// Intro (4) | A (8) | B (8) | A' (8) | C, breakdown (4) -> back to the intro.

Song Game() {
  Song song;
  song.title = "Tavrin - Keys in Motion";
  song.sharps = 1;
  song.bars = 32;
  song.tempos = {{0, 128}};

  Track lead = Instrument("Lead", 0, 80, 80, 64, 40);
  Track vibes = Instrument("Vibraphone", 4, 11, 90, 90, 50);
  Track keys = Instrument("Electric piano", 1, 5, 72, 42, 36);
  Track pad = Instrument("Pad", 3, 89, 64, 80, 56);
  Track bass = Instrument("Bass", 2, 38, 80, 64, 10);
  Track drums = Instrument("Drums", kDrumChannel, 0, 76, 64, 24);

  const Chart intro{"G", "Em", "C", "D"};
  const Chart a{"Gmaj7", "Bm7", "Cmaj7", "D", "Em7", "Bm7", "Cmaj7", "D7"};
  const Chart b{"Am7", "Bm7", "Cmaj7", "D", "Am7", "Bm7", "C", "D7"};
  const Chart a2{"Gmaj7", "Bm7", "Cmaj7", "D", "Em7", "Bm7", "C D", "G"};
  const Chart c{"Em", "C", "Am", "D"};

  const std::string a_head =
      "D5:8 G5:8 r:8 B5:8 A5:4 G5:8 D5:8 | F#5:4. D5:8 B4:4 r:4 | E5:8 G5:8 r:8 C6:8 B5:4 G5:8 E5:8 |"
      "F#5:4. A5:8 D5:2 |";
  const std::string a_tail =
      "G5:8 B5:8 r:8 D6:8 B5:4 A5:8 G5:8 | A5:4. F#5:8 D5:4 B4:8 D5:8 |"
      "E5:8 F#5:8 G5:8 A5:8 B5:4 C6:8 B5:8 | A5:2 r:4 D5:8 E5:8";
  const std::string a2_tail =
      "G5:8 B5:8 r:8 E6:8 D6:4 B5:8 G5:8 | A5:4. B5:8 F#5:2 | E5:8 G5:8 C6:4 D6:8 C6:8 A5:4 | G5:2. r:4";
  const std::string b_tune =
      "C6:4. B5:8 A5:4 E5:4 | D6:4. B5:8 F#5:4 A5:4 | G5:4 E5:8 G5:8 B5:4 C6:4 | A5:2 F#5:8 G5:8 A5:4 |"
      "C6:4. B5:8 A5:4 G5:4 | F#5:4. G5:8 A5:4 D6:4 | E6:4 D6:8 C6:8 B5:4 A5:4 |"
      "F#5:8 G5:8 A5:8 B5:8 C6:4 A5:4";

  const std::string keys_push = "x-.x-.x-x-.x-.x-";  // 3+3+2 pushes
  const std::string bass_push = "R-.R-.5-R-.R-.a-";
  const Groove groove = {{kKick, "X.....x.X......."}, {kSnare, "....X.......X..."},
                         {kClosedHat, "x.o.x.o.x.o.x.o.x.o.x.o.x.o.x..."}, {kOpenHat, "..............................o."}};
  const Groove fill = {{kKick, "X.....x.X......."}, {kSnare, "....X.......xoXX"}, {kClosedHat, "x.o.x.o.x.o....."}};

  // Intro: the groove from the first beat, the vibraphone's hook.
  Line(vibes, 0,
       "G5:8 B5:8 D6:8 B5:8 A5:4 r:4 | G5:8 B5:8 E6:8 B5:8 A5:4 r:4 | G5:8 C6:8 E6:8 C6:8 B5:4 r:4 |"
       "A5:8 D6:8 F#6:8 D6:8 A5:4 r:4",
       78, 0.8);
  Comp(keys, 0, intro, keys_push, 55, 70);
  Bass(bass, 0, intro, bass_push, 36, 96);
  Hit(drums, 0, kCrash, 96);
  Drums(drums, 0, 3, groove);
  Drums(drums, 3, 1, fill);

  // A: the tune, four bars asked and four answered.
  Line(lead, 4, a_head + a_tail, 90, 0.88);
  Comp(keys, 4, a, keys_push, 55, 70);
  Bass(bass, 4, a, bass_push, 36, 98);
  Hit(drums, 4, kCrash, 100);
  Drums(drums, 4, 7, groove);
  Drums(drums, 11, 1, fill);

  // B: longer notes higher up, four on the floor, the pad underneath.
  Line(lead, 12, b_tune, 92, 0.9);
  Comp(keys, 12, b, "x---x---x---x---", 55, 64);
  Comp(pad, 12, b, "x---------------", 57, 62);
  Bass(bass, 12, b, "R-R-R-R-R-R-5-8-", 36, 96);
  Hit(drums, 12, kCrash, 104);
  Drums(drums, 12, 7,
        {{kKick, "X...x...X...x..."}, {kSnare, "....X.......X..."}, {kClap, "....o.......o..."},
         {kClosedHat, "x...x...x...x..."}, {kOpenHat, "..o...o...o...o."}});
  Drums(drums, 19, 1,
        {{kKick, "X...x...X...x..."}, {kSnare, "....X...x.x.xoXX"}, {kClosedHat, "x...x..........."},
         {kOpenHat, "..o...o........."}});

  // A': the tune again, the vibraphone an octave under it, coming home on G.
  Line(lead, 20, a_head + a2_tail, 92, 0.88);
  Line(vibes, 20, a_head + a2_tail, 58, 0.8, -12);
  Comp(keys, 20, a2, keys_push, 55, 72);
  Bass(bass, 20, a2, bass_push, 36, 98);
  Hit(drums, 20, kCrash, 104);
  Drums(drums, 20, 7, {{kKick, "X.....x.X......."}, {kSnare, "....X.......X..."},
                        {kClosedHat, "x.o.x.o.x.o.x.o."}, {kTambourine, "..o...o...o...o."}});
  Drums(drums, 27, 1, fill);

  // C: the breakdown. The lead rests, the vibraphone answers over the pad,
  // the drums go half-time, then a tom run hands back to the intro.
  Line(vibes, 28, "E5:4 G5:4 B5:2 | C6:4 B5:4 G5:2 | A5:4 C6:4 E6:4 D6:4 | D6:2 A5:4 F#5:4", 84, 0.95);
  Comp(pad, 28, c, "x---------------", 57, 70);
  Comp(keys, 28, c, "x-------x-------", 55, 58);
  Bass(bass, 28, c, "R-------5-------", 36, 94);
  Hit(drums, 28, kCrash, 90);
  Drums(drums, 28, 3, {{kKick, "X.........x....."}, {kSnare, "........x......."}, {kClosedHat, "x...x...x...x..."}});
  Drums(drums, 31, 1,
        {{kKick, "X.........x....."}, {kSnare, "........x......."}, {kHighTom, "..........x.x..."},
         {kMidTom, "............x.x."}, {kLowTom, "..............xx"}});

  song.tracks = {lead, vibes, keys, pad, bass, drums};
  return song;
}

// ---------------------------------------------------------------------------
// BGM2.MID: "Last Ten". D minor, 160 bpm, 32 bars = 48 s, looped: the second
// half of a long game, faster and more urgent.
// Intro (4) | A (8) | B (8, in the relative major) | A' (8) | C, build-up on
// the dominant (4) -> back to the intro.

Song Game2() {
  Song song;
  song.title = "Tavrin - Last Ten";
  song.sharps = -1;
  song.minor = true;
  song.bars = 32;
  song.tempos = {{0, 160}};

  Track lead = Instrument("Lead", 0, 81, 78, 64, 36);
  Track brass = Instrument("Brass", 1, 62, 72, 44, 30);
  Track arp = Instrument("Arpeggio", 4, 80, 72, 92, 40);
  Track strings = Instrument("Strings", 3, 49, 72, 84, 50);
  Track bass = Instrument("Bass", 2, 39, 80, 64, 10);
  Track drums = Instrument("Drums", kDrumChannel, 0, 76, 64, 20);

  const Chart intro{"Dm", "Bb", "Gm", "A"};
  const Chart a{"Dm", "Bb", "C", "A", "Dm", "Bb", "Gm", "A7"};
  const Chart b{"F", "C", "Dm", "Bb", "F", "C", "Gm", "A"};
  const Chart a2{"Dm", "Bb", "C", "A", "Dm", "Bb", "Gm A", "Dm"};
  const Chart c{"Gm", "Gm", "A", "A"};

  const std::string a_head =
      "D5:8 F5:8 A5:8 D6:8 C6:8 A5:8 F5:4 | D5:8 F5:8 Bb5:8 D6:8 C6:4 Bb5:4 |"
      "E5:8 G5:8 C6:8 E6:8 D6:8 C6:8 G5:4 | A5:4. C#6:8 E6:2 |"
      "F6:8 E6:8 D6:8 A5:8 F5:8 A5:8 D6:4 | D6:8 C6:8 Bb5:8 F5:8 D5:8 F5:8 Bb5:4 |";
  const std::string a_tail = "G5:8 A5:8 Bb5:8 D6:8 C6:8 Bb5:8 A5:8 G5:8 | A5:4. E5:8 C#5:4 E5:4";
  const std::string a2_tail = "G5:8 Bb5:8 D6:8 G6:8 E6:8 C#6:8 A5:8 E5:8 | D6:2 r:2";
  const std::string b_tune =
      "A5:4. C6:8 F6:4 E6:4 | E6:4. D6:8 C6:2 | D6:4. C6:8 A5:4 F5:4 | F5:8 G5:8 A5:8 Bb5:8 D6:2 |"
      "A5:4. C6:8 F6:4 G6:4 | E6:4. G6:8 E6:4 C6:4 | Bb5:4 D6:4 G6:4 F6:4 | E6:2 C#6:4 A5:4";

  const std::string arp_run = "0123210123210123";
  const std::string bass_drive = "R-R-R-R-R-R-R-R-";
  const std::string stabs = "x-..x-..x-.x..x.";
  const Groove drive = {{kKick, "X.....x.X.x....."}, {kSnare, "....X.......X..."},
                        {kClosedHat, "xgxgxgxgxgxgxgxg"}};
  const Groove fill = {{kKick, "X.....x.X......."}, {kSnare, "....X...xoxoXxXX"},
                       {kClosedHat, "xgxgxgxg........"}};

  // Intro: the sixteenth-note arpeggio and the driving bass from the first
  // beat; brass marks each bar.
  Arpeggio(arp, 0, intro, arp_run, 62, 76);
  Bass(bass, 0, intro, bass_drive, 38, 98);
  Comp(brass, 0, intro, "x-..............", 57, 84, 0, 3);
  Comp(brass, 3, intro, "x-..x-..x-..x-..", 57, 88, 3, 1);
  Hit(drums, 0, kCrash, 100);
  Drums(drums, 0, 3, {{kKick, "X.......X.x....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}});
  Drums(drums, 3, 1, fill);

  // A: the tune in climbing arpeggios; brass stabs.
  Line(lead, 4, a_head + a_tail, 92, 0.85);
  Arpeggio(arp, 4, a, arp_run, 62, 70);
  Comp(brass, 4, a, stabs, 57, 80);
  Bass(bass, 4, a, bass_drive, 38, 100);
  Hit(drums, 4, kCrash, 106);
  Drums(drums, 4, 7, drive);
  Drums(drums, 11, 1, fill);

  // B: broader lines in F major, strings instead of brass, octave bass,
  // four on the floor with the ride.
  Line(lead, 12, b_tune, 94, 0.9);
  Arpeggio(arp, 12, b, arp_run, 62, 66);
  Comp(strings, 12, b, "x-------x-------", 57, 72);
  Bass(bass, 12, b, "R-8-R-8-R-8-R-8-", 38, 100);
  Hit(drums, 12, kCrash, 108);
  Drums(drums, 12, 7,
        {{kKick, "X...x...X...x..."}, {kSnare, "....X.......X..."}, {kRide, "x.o.x.o.x.o.x.o."},
         {kOpenHat, "..o...o...o...o."}});
  Drums(drums, 19, 1, fill);

  // A': the tune again, the strings staying on, ending on D minor.
  Line(lead, 20, a_head + a2_tail, 96, 0.85);
  Arpeggio(arp, 20, a2, arp_run, 62, 70);
  Comp(brass, 20, a2, stabs, 57, 82);
  Comp(strings, 20, a2, "x---------------", 57, 60);
  Bass(bass, 20, a2, bass_drive, 38, 100);
  Hit(drums, 20, kCrash, 108);
  Drums(drums, 20, 7, drive);
  Drums(drums, 27, 1, fill);

  // C: on the dominant, the snare rolls in tighter each bar, the lead climbs,
  // and the last bar throws the tune back to the intro.
  Line(lead, 28, "G5:2 Bb5:2 | D6:2 C6:4 Bb5:4 | A5:2 C#6:2 | E6:2. r:4", 90, 0.95);
  Arpeggio(arp, 28, c, arp_run, 62, 74);
  Comp(strings, 28, c, "x-------x-------", 57, 76);
  Comp(brass, 28, c, "x-..............", 57, 86, 0, 3);
  Comp(brass, 31, c, "x-..x-..x-.x.x.x", 57, 92, 3, 1);
  Bass(bass, 28, c, bass_drive, 38, 100);
  Hit(drums, 28, kCrash, 104);
  Drums(drums, 28, 1, {{kKick, "X...X...X...X..."}, {kSnare, "o...o...o...o..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}});
  Drums(drums, 29, 1, {{kKick, "X...X...X...X..."}, {kSnare, "o.o.o.o.x.x.x.x."}, {kClosedHat, "x.x.x.x.x.x.x.x."}});
  Drums(drums, 30, 1, {{kKick, "X...X...X...X..."}, {kSnare, "xoxoxoxoxxxxxxxx"}, {kClosedHat, "x.x.x.x.x.x.x.x."}});
  Drums(drums, 31, 1, {{kKick, "X...X...X...X..."}, {kSnare, "XxXxXxXx........"}, {kHighTom, "........X.x....."},
                       {kMidTom, "..........x.X..."}, {kLowTom, "............X.XX"}});

  song.tracks = {lead, brass, arp, strings, bass, drums};
  return song;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-tunes OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::pair<const char*, Song> tunes[] = {{"title.mid", Title()}, {"BGM.MID", Game()}, {"BGM2.MID", Game2()}};
  for (const auto& [file, song] : tunes) {
    const std::string bytes = Smf(song);
    std::ofstream out(dir / file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "make-tunes: cannot write %s\n", (dir / file).c_str());
      return 1;
    }
  }
  return 0;
}
