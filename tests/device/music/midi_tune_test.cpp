// Reading standard MIDI files into timed messages: where each message lands,
// and every way a file can be broken failing with its reason.

#include "device/music/midi_tune.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device/device.h"

namespace tavrin {
namespace {

// Every frame count below is seconds at this rate: half a second is 22050 frames.
constexpr int kRate = 44100;

// Writes v's low `bytes` bytes most significant first, the byte order of MIDI file headers and
// lengths: Big(6, 4) gives 00 00 00 06.
std::string Big(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

// Each value keeps only its low eight bits as a char.
std::string Bytes(std::initializer_list<int> list) {
  std::string out;
  for (int b : list) out += static_cast<char>(b);
  return out;
}

// An end-of-track meta event at delta time zero, which a track must end with.
const std::string kEnd = Bytes({0x00, 0xFF, 0x2F, 0x00});

std::string Header(int format, int tracks, int division) {
  // The header chunk's length is always six: format, track count and time division, two bytes
  // each.
  return "MThd" + Big(6, 4) + Big(format, 2) + Big(tracks, 2) + Big(division, 2);
}
// The chunk length counts only the event bytes after it.
std::string Track(const std::string& events) { return "MTrk" + Big(static_cast<std::uint32_t>(events.size()), 4) + events; }

// The frame of each message, in the order the tune holds them.
std::vector<std::uint64_t> Frames(const MidiTune& tune) {
  std::vector<std::uint64_t> out;
  for (const MidiMessage& m : tune.messages) out.push_back(m.frame);
  return out;
}

TEST(MidiTune, TempoChangesInAnyTrackTimeEveryTrack) {
  // 480 ticks a quarter; 120 beats a minute, then 240 from tick 960 (one second).
  const std::string conductor = Bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,      // 500000 us
                                       0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90})  // +960: 250000 us
                                + kEnd;
  // Tempo is set only in the first track, yet these notes are timed by it: a tempo change applies
  // to every track from its tick on.
  const std::string notes = Bytes({0x83, 0x60, 0x90, 0x3C, 0x64,   // tick 480: note on
                                   0x87, 0x40, 0x3C, 0x00,         // tick 1440, running status: velocity 0
                                   0x83, 0x60, 0xC1, 0x05})        // tick 1920: program change
                            + Bytes({0x00, 0xFF, 0x2F, 0x00});
  const MidiTune tune = ReadMidiTune(Header(1, 2, 480) + Track(conductor) + Track(notes), kRate);
  // 0.5 s; 1 s + 480 ticks at a quarter of a second; 1.5 s.
  EXPECT_EQ(Frames(tune), (std::vector<std::uint64_t>{22050, 55125, 66150}));
  ASSERT_EQ(tune.messages.size(), 3u);
  // The second event carries data bytes only, so it takes the status of the note-on before it.
  EXPECT_EQ(tune.messages[1].status, 0x90) << "running status";
  EXPECT_EQ(tune.messages[1].data1, 0x3C);
  EXPECT_EQ(tune.messages[1].data2, 0x00) << "a note-on of velocity 0 is kept as it is";
  EXPECT_EQ(tune.messages[2].status, 0xC1);
  EXPECT_EQ(tune.messages[2].data1, 5);
  // The conductor ends at tick 960 and the notes track at 1920, so the later end, 1.5 s, sets the
  // length.
  EXPECT_EQ(tune.frames, 66150u) << "the length is where the last track ends";
}

TEST(MidiTune, MessagesAtOneTickKeepTheOrderOfTracksAndSysexAndMetaArePassedOver) {
  // Neither the sysex nor the track name yields a message, so only the two controller changes at
  // tick 10 remain.
  const std::string first = Bytes({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7,        // sysex
                                   0x00, 0xFF, 0x03, 0x02, 'h', 'i',          // a track name
                                   0x0A, 0xB0, 0x07, 0x64}) + kEnd;           // tick 10
  const std::string second = Bytes({0x0A, 0xB1, 0x0A, 0x40}) + kEnd;         // tick 10
  // An unknown chunk between the tracks is passed over.
  const std::string file = Header(1, 2, 96) + Track(first) + "XTRA" + Big(2, 4) + "zz" + Track(second);
  const MidiTune tune = ReadMidiTune(file, kRate);
  ASSERT_EQ(tune.messages.size(), 2u);
  // At the same tick the first track's message comes before the second's.
  EXPECT_EQ(tune.messages[0].status, 0xB0);
  EXPECT_EQ(tune.messages[1].status, 0xB1);
  EXPECT_EQ(tune.messages[0].frame, tune.messages[1].frame);
}

TEST(MidiTune, SmpteTimeIgnoresTempo) {
  // 25 frames a second, 40 ticks a frame: a tick is a millisecond.
  const std::string events = Bytes({0x00, 0xFF, 0x51, 0x03, 0x01, 0x00, 0x00,
                                    0x83, 0x74, 0x90, 0x40, 0x40})  // tick 500
                             + Bytes({0x83, 0x74, 0xFF, 0x2F, 0x00});  // ends at tick 1000
  // Under SMPTE, 25 frames a second times 40 ticks a frame is 1000 ticks a second, so tick 500 is
  // half a second and the end at tick 1000 one second; the tempo event in the track changes
  // nothing.
  const MidiTune tune = ReadMidiTune(Header(0, 1, 0xE728) + Track(events), kRate);
  EXPECT_EQ(Frames(tune), (std::vector<std::uint64_t>{22050}));
  EXPECT_EQ(tune.frames, 44100u);
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

// Prints a case by its name alone, keeping gtest's parameter messages short.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

class BrokenMidi : public testing::TestWithParam<BrokenCase> {};

// A case passes only if reading throws DeviceFailure whose message contains the expected reason;
// any other exception escapes and gtest counts it as a failure.
TEST_P(BrokenMidi, FailsSayingWhy) {
  try {
    ReadMidiTune(GetParam().bytes, kRate);
    // Reached only when the broken bytes were read without complaint.
    ADD_FAILURE() << "read";
  } catch (const DeviceFailure& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

// A lone note-on at delta zero, with no end-of-track after it.
const std::string kNote = Bytes({0x00, 0x90, 0x3C, 0x40});

// Reasons are matched as substrings of the failure message, and each case name becomes the test's
// name, so names must be unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMidi,
    testing::Values(
        BrokenCase{"Empty", "", "not a standard MIDI file"},
        BrokenCase{"Wave", "RIFF" + Big(100, 4) + "WAVEfmt ", "not a standard MIDI file"},
        BrokenCase{"ShortHeader", "MThd" + Big(4, 4) + Big(0, 2) + Big(1, 2) + Track(kEnd), "not a standard"},
        BrokenCase{"FormatTwo", Header(2, 1, 96) + Track(kEnd), "format 2"},
        BrokenCase{"FormatZeroWithTwoTracks", Header(0, 2, 96) + Track(kEnd) + Track(kEnd), "2 tracks"},
        BrokenCase{"NoTracks", Header(1, 0, 96), "0 tracks"},
        BrokenCase{"NoDivision", Header(0, 1, 0) + Track(kEnd), "time division"},
        BrokenCase{"MissingTrack", Header(1, 2, 96) + Track(kEnd), "after 1 of its 2 tracks"},
        BrokenCase{"ChunkLongerThanTheFile", Header(0, 1, 96) + "MTrk" + Big(100, 4) + kEnd, "cut short"},
        BrokenCase{"NoEndOfTrack", Header(0, 1, 96) + Track(kNote), "no end-of-track"},
        BrokenCase{"MessageCutShort", Header(0, 1, 96) + Track(Bytes({0x00, 0x90, 0x3C})), "cut short"},
        BrokenCase{"DataWithoutStatus", Header(0, 1, 96) + Track(Bytes({0x00, 0x3C, 0x40}) + kEnd),
                   "without a status"},
        BrokenCase{"StatusInData", Header(0, 1, 96) + Track(Bytes({0x00, 0x90, 0x3C, 0x90}) + kEnd),
                   "top bit set"},
        BrokenCase{"RunningStatusAfterMeta",
                   Header(0, 1, 96) + Track(kNote + Bytes({0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00}) + kEnd),
                   "without a status"},
        BrokenCase{"SystemMessage", Header(0, 1, 96) + Track(Bytes({0x00, 0xF8}) + kEnd), "system message"},
        BrokenCase{"LongNumber", Header(0, 1, 96) + Track(Bytes({0x80, 0x80, 0x80, 0x80, 0x00}) + kEnd),
                   "longer than four bytes"},
        BrokenCase{"ShortTempo", Header(0, 1, 96) + Track(Bytes({0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}) + kEnd),
                   "not three bytes"},
        BrokenCase{"TempoZero", Header(0, 1, 96) + Track(Bytes({0x00, 0xFF, 0x51, 0x03, 0, 0, 0}) + kEnd),
                   "tempo of zero"},
        BrokenCase{"LongerThanADay",
                   Header(0, 1, 1) + Track(Bytes({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF,
                                                  0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00})),
                   "longer than a day"}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavrin
