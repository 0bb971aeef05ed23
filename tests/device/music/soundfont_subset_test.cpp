// Soundfonts cut down to some presets: what the new headers hold and how
// they are renumbered, the file read back across its pieces, and the
// soundfonts that cannot be cut. (That FluidSynth plays a subset exactly as
// the whole soundfont: tests/tools/assets_test.cpp.)

#include "device/music/soundfont_subset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/music/tune_settings.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// Little-endian, the byte order of RIFF and SoundFont 2 fields: Le(2, 2) gives 02 00.
std::string Le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}
// Reads a little-endian 16-bit value; callers join two of them for a 32-bit chunk size.
unsigned Get16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}
std::string Chunk(const std::string& id, const std::string& body) {
  // The size field holds the body's true length, and an odd body is followed by one zero pad byte,
  // as RIFF chunks must start on even offsets.
  return id + Le(static_cast<std::uint32_t>(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// SoundFont names take 20 zero-padded bytes, so name must be at most 20 bytes long.
std::string Name(const std::string& name) { return name + std::string(20 - name.size(), '\0'); }

std::string Preset(const std::string& name, int program, int bank, int bag) {
  // A 38-byte preset header: name, program, bank, the index of its first zone in pbag, then twelve
  // zero bytes.
  return Name(name) + Le(program, 2) + Le(bank, 2) + Le(bag, 2) + std::string(12, '\0');
}
// A zone: the index of its first generator and of its first modulator; a zone's generators run up
// to the next zone's index.
std::string Bag(int gen, int mod) { return Le(gen, 2) + Le(mod, 2); }
// A generator: operator and amount. Under the SoundFont 2 standard operator 41 names an
// instrument, 53 a sample and 43 a key range.
std::string Gen(int oper, int amount) { return Le(oper, 2) + Le(amount, 2); }
// A 22-byte instrument header: name and the index of its first zone in ibag.
std::string Instrument(const std::string& name, int bag) { return Name(name) + Le(bag, 2); }
std::string Sample(const std::string& name, int start, int link, int type) {
  // A 46-byte sample header: start, end at start + 10, a loop inside those, the rate, pitch and
  // correction, then the linked sample and the type (1 mono, 2 right, 4 left).
  return Name(name) + Le(start, 4) + Le(start + 10, 4) + Le(start + 2, 4) + Le(start + 8, 4) + Le(44100, 4) +
         std::string(1, '\x3C') + std::string(1, '\0') + Le(link, 2) + Le(type, 2);
}

// The header chunks of a small soundfont: three presets on three
// instruments on four samples, one of them a stereo pair.
std::map<std::string, std::string> SmallHeaders() {
  // Each list ends with a terminal record whose index closes the last real entry's range:
  // instrument bags 0, 1, 3 and 5 give Piano one zone, Kit two and Flute two.
  return {
      {"phdr", Preset("Piano", 0, 0, 0) + Preset("Flute", 73, 0, 1) + Preset("Kit", 0, 128, 2) +
                   Preset("EOP", 0, 0, 3)},
      {"pbag", Bag(0, 0) + Bag(1, 0) + Bag(2, 0) + Bag(3, 0)},
      {"pmod", std::string(10, '\0')},
      {"pgen", Gen(41, 0) + Gen(41, 2) + Gen(41, 1) + Gen(0, 0)},  // piano, flute, kit
      {"inst", Instrument("Piano", 0) + Instrument("Kit", 1) + Instrument("Flute", 3) + Instrument("EOI", 5)},
      {"ibag", Bag(0, 0) + Bag(1, 0) + Bag(2, 0) + Bag(3, 0) + Bag(4, 0) + Bag(6, 0)},
      {"imod", std::string(10, '\0')},
      // Piano: sample 0. Kit: samples 1 and 0. Flute: a global zone (a
      // generator without a sample), then sample 3 with key range first.
      {"igen", Gen(53, 0) + Gen(53, 1) + Gen(53, 0) + Gen(48, 100) + Gen(43, 0x7F00) + Gen(53, 3) + Gen(0, 0)},
      // Sample 3 is the left of a pair whose right is sample 2.
      {"shdr", Sample("piano", 0, 0, 1) + Sample("kick", 12, 0, 1) + Sample("flute R", 24, 3, 2) +
                   Sample("flute L", 36, 2, 4) + Sample("EOS", 0, 0, 0)},
  };
}

// Builds a RIFF sfbk file: an INFO list with a version, a 96-byte sample chunk, and a pdta list
// with the headers in the standard's order; a header absent from the map is left out.
std::string Soundfont(const std::map<std::string, std::string>& headers) {
  std::string pdta = "pdta";
  for (const char* id : {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"}) {
    if (headers.count(id)) pdta += Chunk(id, headers.at(id));
  }
  const std::string body = "sfbk" + Chunk("LIST", "INFO" + Chunk("ifil", Le(2, 2) + Le(1, 2))) +
                           Chunk("LIST", "sdta" + Chunk("smpl", std::string(96, '\x11'))) + Chunk("LIST", pdta);
  return "RIFF" + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

class SoundFontSubsets : public testing::Test {
 protected:
  // Writes into the test's temporary folder and returns the path to open.
  std::string Write(const std::string& bytes) {
    folder.Write("font.sf2", bytes);
    return folder.DataPath() + "font.sf2";
  }
  // The subset's whole file, read in pieces of `piece` bytes.
  static std::string Bytes(const SoundFontSubset& subset, std::size_t piece) {
    // The handle passed to Read is the file at subset.Path(); each call gives it an offset and a
    // count and must return true for a piece inside the subset.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> original(std::fopen(subset.Path().c_str(), "rb"), std::fclose);
    // Size() alone decides how many bytes are read.
    std::string out(subset.Size(), '\0');
    for (std::size_t at = 0; at < out.size(); at += piece) {
      const std::size_t n = std::min(piece, out.size() - at);
      EXPECT_TRUE(subset.Read(original.get(), at, out.data() + at, n)) << at;
    }
    return out;
  }
  // The header chunks of a soundfont file's bytes.
  static std::map<std::string, std::string> Headers(const std::string& file) {
    std::map<std::string, std::string> out;
    const std::size_t pdta = file.find("pdta");
    // Walks the subchunks after "pdta" to the file's end. No pad byte is skipped, which holds here
    // because every record size (38, 4, 22, 46) and the 10-byte modulator lists are even.
    for (std::size_t at = pdta + 4; at + 8 <= file.size();) {
      // Low and high halves of the little-endian 32-bit size.
      const std::uint32_t length = Get16(file, at + 4) | Get16(file, at + 6) << 16;
      out[file.substr(at, 4)] = file.substr(at + 8, length);
      at += 8 + length;
    }
    return out;
  }

  test::TempProgramFolder folder;
};

TEST_F(SoundFontSubsets, KeepOnlyWhatTheChosenPresetsUseRenumbered) {
  const std::string original = Soundfont(SmallHeaders());
  const SoundFontFile font(Write(original));
  EXPECT_EQ(font.Presets(), 3u);
  // Presets are named as {bank, program}: {0, 73} is the flute, and {0, 42} matches nothing and is
  // passed over without failing.
  const SoundFontSubset subset = font.Subset({{0, 73}, {0, 42}});  // the flute, and a preset it lacks
  const std::string file = Bytes(subset, 1 << 20);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  // A RIFF size counts everything after its own eight bytes of id and size.
  EXPECT_EQ(Get16(file, 4) | Get16(file, 6) << 16, file.size() - 8) << "the RIFF size holds";
  // From offset 12, past "RIFF", its size and "sfbk", up to the LIST holding pdta: the INFO and
  // sample lists are copied byte for byte, so sample offsets need no change.
  EXPECT_EQ(file.substr(12, original.find("LIST", original.find("sdta")) - 12),
            original.substr(12, original.find("LIST", original.find("sdta")) - 12))
      << "information and sample data as they were";

  auto h = Headers(file);
  // The flute's zone index drops from 1 to 0 and the terminal record's from 3 to 1, since one
  // preset zone remains.
  EXPECT_EQ(h["phdr"], Preset("Flute", 73, 0, 0) + Preset("EOP", 0, 0, 1));
  EXPECT_EQ(h["pbag"], Bag(0, 0) + Bag(1, 0));
  EXPECT_EQ(h["pgen"], Gen(41, 0) + Gen(0, 0)) << "the flute's instrument is now the first";
  EXPECT_EQ(h["inst"], Instrument("Flute", 0) + Instrument("EOI", 2));
  // The flute keeps both zones: the global zone's one generator (0 to 1) and the sampled zone's
  // two (1 to 3).
  EXPECT_EQ(h["ibag"], Bag(0, 0) + Bag(1, 0) + Bag(3, 0));
  EXPECT_EQ(h["igen"], Gen(48, 100) + Gen(43, 0x7F00) + Gen(53, 0) + Gen(0, 0));
  // The left sample, then the right one it is paired with, each naming the other.
  EXPECT_EQ(h["shdr"], Sample("flute L", 36, 1, 4) + Sample("flute R", 24, 0, 2) + Sample("EOS", 0, 0, 0));
  EXPECT_EQ(h["pmod"], std::string(10, '\0'));
  EXPECT_EQ(h["imod"], std::string(10, '\0'));

  // Read back as a soundfont of its own.
  folder.Write("subset.sf2", file);
  const SoundFontFile again(folder.DataPath() + "subset.sf2");
  // Only the flute counts; the terminal record is no preset.
  EXPECT_EQ(again.Presets(), 1u);
  EXPECT_TRUE(again.HasPreset({0, 73}));
  EXPECT_FALSE(again.HasPreset({0, 0}));
}

TEST_F(SoundFontSubsets, ASharedInstrumentAndSampleAreKeptOnce) {
  const SoundFontFile font(Write(Soundfont(SmallHeaders())));
  // The kit's instrument also plays sample 0, the piano's sample, so both presets need it.
  const std::string file = Bytes(font.Subset({{0, 0}, {128, 0}}), 1 << 20);
  auto h = Headers(file);
  EXPECT_EQ(h["phdr"], Preset("Piano", 0, 0, 0) + Preset("Kit", 0, 128, 1) + Preset("EOP", 0, 0, 2));
  EXPECT_EQ(h["pgen"], Gen(41, 0) + Gen(41, 1) + Gen(0, 0));
  // No earlier sample was dropped, so the piano's sample 0 and the kick 1 keep their numbers and
  // the flute's samples 2 and 3 are gone.
  EXPECT_EQ(h["igen"], Gen(53, 0) + Gen(53, 1) + Gen(53, 0) + Gen(0, 0)) << "the piano sample once, shared";
  EXPECT_EQ(h["shdr"], Sample("piano", 0, 0, 1) + Sample("kick", 12, 0, 1) + Sample("EOS", 0, 0, 0));
}

TEST_F(SoundFontSubsets, ReadInAnyPiecesGivesTheSameFileAndNothingPastItsEnd) {
  const SoundFontSubset subset = SoundFontFile(Write(Soundfont(SmallHeaders()))).Subset({{0, 73}});
  const std::string whole = Bytes(subset, 1 << 20);
  // Pieces of 1, 7 and 64 bytes start and end reads at many different offsets; each way must give
  // the same bytes as one whole read.
  for (std::size_t piece : {1, 7, 64}) EXPECT_EQ(Bytes(subset, piece), whole) << piece;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> original(std::fopen(subset.Path().c_str(), "rb"), std::fclose);
  char byte;
  // A read starting at the end fails, and so does one that starts inside but runs one byte past
  // it.
  EXPECT_FALSE(subset.Read(original.get(), subset.Size(), &byte, 1));
  EXPECT_FALSE(subset.Read(original.get(), subset.Size() - 1, &byte, 2));
}

TEST_F(SoundFontSubsets, TheGamesSoundfontCutToATunesPresetsIsSmall) {
  const SoundFontFile font(DefaultSoundFonts().front());
  // The game's own first default soundfont holds more than 128 presets.
  EXPECT_GT(font.Presets(), 128u);
  const SoundFontSubset subset = font.Subset({{0, 0}, {0, 73}, {128, 0}});
  std::ifstream in(DefaultSoundFonts().front(), std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::uint64_t>(in.tellg());
  const std::string file = Bytes(subset, 1 << 20);
  // pdta's LIST id sits eight bytes before "pdta", so this counts the bytes from there to the
  // file's end.
  const std::uint64_t headers = file.size() - file.find("LIST", file.find("pdta") - 8);
  // subset.Size() - headers is the copied INFO and sample part, which the original holds too, so
  // the rest of the original's size is its own headers; the subset's must be under a tenth of
  // that.
  EXPECT_LT(headers, (size - (subset.Size() - headers)) / 10) << "a tenth of the headers or less";
  folder.Write("cut.sf2", file);
  // The cut file reads back as a soundfont with exactly the three chosen presets.
  EXPECT_EQ(SoundFontFile(folder.DataPath() + "cut.sf2").Presets(), 3u);
}

struct BrokenFont {
  const char* name;
  std::string bytes;
  const char* reason;
};

std::ostream& operator<<(std::ostream& os, const BrokenFont& c) { return os << c.name; }

// A small soundfont with one header chunk replaced; WithoutHeader below drops one instead.
std::string WithHeader(const std::string& id, const std::string& bytes) {
  auto h = SmallHeaders();
  h[id] = bytes;
  return Soundfont(h);
}
std::string WithoutHeader(const std::string& id) {
  auto h = SmallHeaders();
  h.erase(id);
  return Soundfont(h);
}

class BrokenSoundFont : public testing::TestWithParam<BrokenFont> {
 protected:
  test::TempProgramFolder folder;
};

// Failure may come from opening the file or from cutting it; either way it must be a DeviceFailure
// naming the reason.
TEST_P(BrokenSoundFont, CannotBeReadOrCut) {
  folder.Write("font.sf2", GetParam().bytes);
  try {
    SoundFontFile font(folder.DataPath() + "font.sf2");
    font.Subset({{0, 0}, {0, 73}, {128, 0}});
    ADD_FAILURE() << "cut";
  } catch (const DeviceFailure& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

// Index 3 in inst and index 4 in shdr are the terminal records, so pointing at them is pointing
// past the list; a zone index of 9 lies beyond four generators; 300 bytes stop inside the preset
// headers; 39 bytes are no whole number of 38-byte records.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSoundFont,
    testing::Values(
        BrokenFont{"Empty", "", "not a SoundFont 2 file"},
        BrokenFont{"Wave", "RIFF" + Le(4, 4) + "WAVE", "not a SoundFont 2 file"},
        BrokenFont{"NoHeaders", "RIFF" + Le(4, 4) + "sfbk", "no preset headers"},
        BrokenFont{"HeadersCutShort", Soundfont(SmallHeaders()).substr(0, 300), "cut short"},
        BrokenFont{"NoSampleHeaders", WithoutHeader("shdr"), "lacks its shdr"},
        BrokenFont{"OddPresetHeader", WithHeader("phdr", std::string(39, '\0')), "phdr chunk of a wrong size"},
        BrokenFont{"NoPreset", WithHeader("phdr", Preset("EOP", 0, 0, 0)), "holds no preset"},
        BrokenFont{"InstrumentPastTheList",
                   WithHeader("pgen", Gen(41, 0) + Gen(41, 3) + Gen(41, 1) + Gen(0, 0)), "pointing past"},
        BrokenFont{"SamplePastTheList",
                   WithHeader("igen", Gen(53, 0) + Gen(53, 1) + Gen(53, 0) + Gen(48, 100) + Gen(43, 0x7F00) +
                                          Gen(53, 4) + Gen(0, 0)),
                   "pointing past"},
        BrokenFont{"ZonesPastTheList", WithHeader("pbag", Bag(0, 0) + Bag(1, 0) + Bag(9, 0) + Bag(3, 0)),
                   "index out of range"}),
    [](const testing::TestParamInfo<BrokenFont>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace tavrin
