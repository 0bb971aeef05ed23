#pragma once
// A SoundFont 2 file cut down to the presets the game's tunes play.
//
// FluidSynth keeps every preset, instrument and zone of a soundfont it loads
// in memory, about 2 KB a zone: 5 MB for TimGM6mb's 2,000 zones, of which
// the tunes use a few dozen. The subset is the same file with new preset,
// instrument and sample headers that hold only what the chosen presets use;
// its sample data is the original's, read from the file where it lies, so
// FluidSynth (with dynamic sample loading) reads only the samples it plays.

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavrin {

// (bank, program)
using PresetId = std::pair<int, int>;

// A subset as a file: a new RIFF header, the original's bytes up to its
// preset headers (the information and the sample data), then the new headers.
class SoundFontSubset {
 public:
  SoundFontSubset(std::string path, std::uint64_t keptBytes, std::string headers);

  std::uint64_t Size() const { return 12 + keptBytes_ + headers_.size(); }
  // Copies `count` bytes from `offset`; false when they pass the end or the
  // original cannot be read. `file` is the original, opened by the caller.
  bool Read(std::FILE* file, std::uint64_t offset, char* out, std::uint64_t count) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::uint64_t keptBytes_;  // the original's, from offset 12
  std::string riffHeader_;
  std::string headers_;      // the new LIST pdta
};

class SoundFontFile {
 public:
  // Reads the file's preset, instrument and sample headers. Throws
  // DeviceFailure when it is not a SoundFont 2 file or they do not hold
  // together.
  explicit SoundFontFile(std::string path);

  const std::string& Path() const { return path_; }
  bool HasPreset(PresetId preset) const;
  std::size_t Presets() const;

  // The file with only the given presets (those it lacks are left out).
  SoundFontSubset Subset(const std::set<PresetId>& presets) const;

 private:
  std::string path_;
  std::uint64_t pdtaOffset_ = 0;  // of the LIST chunk holding the headers
  // The nine header chunks, records as in the file, terminal records included.
  std::string phdr_, pbag_, pmod_, pgen_, inst_, ibag_, imod_, igen_, shdr_;
};

}  // namespace tavrin
