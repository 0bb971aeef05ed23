/*
 * Turns a standard MIDI file into channel messages stamped with audio frames. ReadMidiTune checks
 * the header and passes each MTrk chunk to ReadTrack through a bounds-checked Reader. ReadTrack
 * appends tick-stamped channel messages and tempo changes to one shared list. That list is
 * stable-sorted by tick and walked once, adding up seconds at the current seconds-per-tick; tempo
 * entries change the rate and are dropped, and the rest become frames. Every malformed input
 * throws DeviceFailure through Broken.
 */
#include "device/music/midi_tune.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "device/device.h"

namespace tavrin {

namespace {

// frameAt checks this after every step, so ticks or tempos that run too long fail instead of
// giving huge frame numbers.
constexpr double kLongestTune = 24 * 3600.0;  // seconds; keeps every frame count exact

[[noreturn]] void Broken(const std::string& why) { throw DeviceFailure(why); }

// The bytes of one chunk, read front to back; running past the end is a
// broken file.
class Reader {
 public:
  Reader(std::string_view bytes, std::string what) : bytes_(bytes), what_(std::move(what)) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::uint8_t Byte() {
    if (AtEnd()) Broken(what_ + " is cut short");
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint8_t DataByte() {
    const std::uint8_t b = Byte();
    if (b & 0x80) Broken(what_ + " has a data byte with its top bit set");
    return b;
  }
  // A big-endian unsigned number of `count` bytes; four at most fit.
  std::uint32_t Big(int count) {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 8 | Byte();
    return v;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  std::uint32_t Variable() {
    // Seven bits per byte, high first: 0x81 0x00 gives 1 << 7 | 0 = 128.
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = Byte();
      v = v << 7 | (b & 0x7F);
      if ((b & 0x80) == 0) return v;
    }
    Broken(what_ + " has a number longer than four bytes");
  }
  std::string_view Take(std::uint64_t count) {
    // Written as a subtraction so a huge count cannot overflow; at_ never passes the size, because
    // Byte and Take both check first.
    if (count > bytes_.size() - at_) Broken(what_ + " is cut short");
    const std::string_view part = bytes_.substr(at_, count);
    at_ += count;
    return part;
  }
  const std::string& What() const { return what_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string what_;
};

struct TickEvent {
  std::uint64_t tick = 0;
  std::uint32_t tempo = 0;  // microseconds a quarter note; 0 for a channel message
  MidiMessage message;
};

// Appends the track's tempo changes and channel messages; returns the tick
// of its end-of-track event.
std::uint64_t ReadTrack(Reader track, std::vector<TickEvent>& out) {
  std::uint64_t tick = 0;
  std::uint8_t running = 0;  // the last channel status, for running status
  while (true) {
    if (track.AtEnd()) Broken(track.What() + " has no end-of-track event");
    // Deltas add up in 64 bits, so many large deltas cannot wrap.
    tick += track.Variable();
    const std::uint8_t first = track.Byte();
    if (first < 0xF0) {
      TickEvent e;
      e.tick = tick;
      MidiMessage& m = e.message;
      // A status byte is followed by data1; otherwise this byte is data1 under the last status.
      if (first & 0x80) {
        m.status = first;
        m.data1 = track.DataByte();
      } else {
        if (running == 0) Broken(track.What() + " has a message without a status");
        m.status = running;
        m.data1 = first;
      }
      const int kind = m.status & 0xF0;
      // Program change and channel pressure carry one data byte; the other channel messages carry
      // two.
      if (kind != 0xC0 && kind != 0xD0) m.data2 = track.DataByte();
      running = m.status;
      out.push_back(e);
      continue;
    }
    running = 0;  // sysex and meta events end running status
    if (first == 0xF0 || first == 0xF7) {
      track.Take(track.Variable());
    } else if (first == 0xFF) {
      const std::uint8_t type = track.Byte();
      const std::string_view data = track.Take(track.Variable());
      // End of track returns at once; any bytes after it in the chunk are not read.
      if (type == 0x2F) return tick;
      if (type == 0x51) {
        if (data.size() != 3) Broken(track.What() + " has a tempo change that is not three bytes");
        TickEvent e;
        e.tick = tick;
        // Three big-endian bytes: 07 A1 20 is 500000 microseconds a quarter note, 120 beats a
        // minute.
        e.tempo = static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[0]) << 16 |
                                             static_cast<std::uint8_t>(data[1]) << 8 |
                                             static_cast<std::uint8_t>(data[2]));
        if (e.tempo == 0) Broken(track.What() + " has a tempo of zero");
        out.push_back(e);
      }
    } else {
      Broken(track.What() + " has a system message where none belongs");
    }
  }
}

}  // namespace

MidiTune ReadMidiTune(std::string_view bytes, int sampleRate) {
  Reader file(bytes, "the file");
  // Fourteen bytes hold the id, the length and the six bytes of header fields.
  if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") Broken("not a standard MIDI file");
  file.Take(4);
  const std::uint32_t headerLength = file.Big(4);
  if (headerLength < 6) Broken("not a standard MIDI file");
  // A longer header is allowed; only its first six bytes are read.
  Reader header(file.Take(headerLength), "the header");
  const std::uint32_t format = header.Big(2);
  const std::uint32_t trackCount = header.Big(2);
  const std::uint32_t division = header.Big(2);
  if (format > 1) Broken("a MIDI file of format " + std::to_string(format) + ": only 0 and 1 play");
  if (trackCount == 0 || (format == 0 && trackCount != 1)) {
    Broken("a MIDI file of format " + std::to_string(format) + " with " + std::to_string(trackCount) +
           " tracks");
  }
  // With the top bit clear, the low 15 bits are ticks per quarter note. With it set, the high byte
  // is a negative frame rate and the low byte is ticks per frame. A zero in either case is
  // rejected.
  if ((division & 0x7FFF) == 0 || ((division & 0x8000) != 0 && (division & 0xFF) == 0)) {
    Broken("a MIDI file without a time division");
  }

  std::vector<TickEvent> events;
  std::uint64_t endTick = 0;
  // track advances only on MTrk chunks, and chunks after the last expected track are never read.
  for (std::uint32_t track = 1; track <= trackCount;) {
    if (file.AtEnd()) {
      Broken("the file ends after " + std::to_string(track - 1) + " of its " + std::to_string(trackCount) +
             " tracks");
    }
    const std::string_view id = file.Take(4);
    const std::uint32_t length = file.Big(4);
    const std::string_view body = file.Take(length);
    if (id != "MTrk") continue;  // chunks of other kinds are passed over
    endTick = std::max(endTick, ReadTrack(Reader(body, "track " + std::to_string(track)), events));
    ++track;
  }
  // In time order; at one tick, in the order of the tracks and their events.
  std::stable_sort(events.begin(), events.end(),
                   [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });

  // Seconds a tick: set by the tempo, or fixed by SMPTE frames.
  double secondsPerTick = 0.5 / division;  // 120 beats a minute until a tempo is set
  const bool smpte = (division & 0x8000) != 0;
  if (smpte) {
    // The high byte read as signed: 0xE7 is -25, so 25 frames a second; at 40 ticks a frame, a
    // tick is 1/1000 s.
    const int fps = -static_cast<std::int8_t>(division >> 8);
    const double framesPerSecond = fps == 29 ? 30000.0 / 1001.0 : fps;
    secondsPerTick = 1.0 / (framesPerSecond * (division & 0xFF));
  }
  double seconds = 0;
  std::uint64_t lastTick = 0;
  // Ticks must not decrease between calls; the sort and endTick being the latest tick ensure it.
  // Frames round from the running total of seconds, so rounding never builds up. At 480 ticks a
  // quarter and the default rate, tick 960 is 1 s, or 44100 frames at 44100.
  const auto frameAt = [&](std::uint64_t tick) {
    seconds += static_cast<double>(tick - lastTick) * secondsPerTick;
    lastTick = tick;
    if (seconds > kLongestTune) Broken("a tune longer than a day");
    return static_cast<std::uint64_t>(std::llround(seconds * sampleRate));
  };

  MidiTune tune;
  tune.messages.reserve(events.size());
  for (const TickEvent& e : events) {
    // Tempo entries also advance the clock, at the old rate up to their tick, before the new rate
    // applies.
    const std::uint64_t frame = frameAt(e.tick);
    if (e.tempo != 0) {
      // Under SMPTE time the rate is fixed and tempo changes are ignored.
      if (!smpte) secondsPerTick = e.tempo / 1e6 / division;
      continue;
    }
    MidiMessage m = e.message;
    m.frame = frame;
    tune.messages.push_back(m);
  }
  // The tune's length is the frame of the latest end-of-track among all tracks.
  tune.frames = frameAt(endTick);
  return tune;
}

}  // namespace tavrin
