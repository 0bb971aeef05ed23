#pragma once
// A standard MIDI file read whole at start-up into what the synthesiser is
// sent: each channel message at the frame of audio it falls on. Reading it
// all first makes a broken file fail when the tunes are loaded, not when the
// tune is first played, and leaves the audio thread nothing to parse.

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavrin {

struct MidiMessage {
  std::uint64_t frame = 0;  // from the tune's start, at the synthesiser's rate
  std::uint8_t status = 0;  // a channel message: 0x80..0xEF
  std::uint8_t data1 = 0;
  std::uint8_t data2 = 0;  // 0 for program change and channel pressure
};

struct MidiTune {
  std::vector<MidiMessage> messages;  // in time order; at one time, in file order
  std::uint64_t frames = 0;           // length: where the last track ends
};

// Reads a format 0 or 1 file (ticks per quarter note or SMPTE time) for a
// synthesiser running at sampleRate. Tempo changes in any track apply to all.
// Throws DeviceFailure saying what is wrong when the bytes are not such a
// file: a bad header, a track cut short, a message without a status, a
// system message other than sysex and meta events, a track without its end.
// Sysex and meta events other than tempo are read over and dropped.
MidiTune ReadMidiTune(std::string_view bytes, int sampleRate);

}  // namespace tavrin
