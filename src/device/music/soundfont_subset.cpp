#include "device/music/soundfont_subset.h"

#include <sys/types.h>

#include <algorithm>
#include <map>
#include <memory>

#include "device/device.h"

namespace tavrin {

namespace {

// Record sizes of the header chunks.
constexpr std::size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;
// Generators that point at another record.
constexpr unsigned kGenInstrument = 41, kGenSampleId = 53;
// Sample types that name a linked sample: right, left, linked.
constexpr unsigned kLinkedTypes = 2 | 4 | 8;

unsigned Get16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}
std::uint32_t Get32(const char* p) {
  return static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8 |
         static_cast<unsigned char>(p[2]) << 16 | static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}
void Put16(std::string& s, std::size_t at, std::size_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
std::string Le32(std::uint64_t v) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return out;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// One header chunk's records.
class Records {
 public:
  Records(const std::string& bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::size_t Count() const { return bytes_.size() / size_; }
  std::string Record(std::size_t i) const { return bytes_.substr(i * size_, size_); }
  unsigned Field16(std::size_t i, std::size_t at) const { return Get16(bytes_, i * size_ + at); }

 private:
  const std::string& bytes_;
  std::size_t size_;
};

[[noreturn]] void NotHeld(const std::string& path, const std::string& why) {
  throw DeviceFailure("the soundfont " + path + " " + why);
}

// Checks that records [from, to) of a list of `count` exist, with the one at
// `to` that ends them.
void CheckRange(const std::string& path, std::size_t from, std::size_t to, std::size_t count, const char* what) {
  if (from > to || to >= count) NotHeld(path, std::string("has a ") + what + " index out of range");
}

// Old index to new, in the order first met; the new records follow that order.
class Renumbering {
 public:
  std::size_t operator()(std::size_t old) {
    const auto [it, added] = to_.try_emplace(old, order_.size());
    if (added) order_.push_back(old);
    return it->second;
  }
  // Old indices by new; grows while records are renumbered.
  const std::vector<std::size_t>& Order() const { return order_; }

 private:
  std::map<std::size_t, std::size_t> to_;
  std::vector<std::size_t> order_;
};

// The zone lists of presets or of instruments: each zone's bag points at its
// first generator and modulator.
struct ZoneLists {
  Records bags, gens, mods;
};

// Zone lists being written anew.
struct NewZones {
  std::string bags, gens, mods;
  void AddBag() {
    std::string bag(kBag, '\0');
    Put16(bag, 0, gens.size() / kGen);
    Put16(bag, 2, mods.size() / kMod);
    bags += bag;
  }
};

// The new header chunks, records as in the file.
struct NewHeaders {
  std::string phdr;
  NewZones presetZones;
  std::string inst;
  NewZones instrumentZones;
  std::string shdr;
};

// Copies zones [from, to) of a preset or an instrument with their generators
// and modulators, renumbering through `link` what their generator `linkGen`
// points at (an instrument or a sample, of `linked` records).
void CopyZones(const std::string& path, const ZoneLists& lists, std::size_t from, std::size_t to, unsigned linkGen,
               std::size_t linked, Renumbering& link, NewZones& out) {
  CheckRange(path, from, to, lists.bags.Count(), "zone");
  for (std::size_t b = from; b < to; ++b) {
    out.AddBag();
    const std::size_t firstGen = lists.bags.Field16(b, 0), endGen = lists.bags.Field16(b + 1, 0);
    CheckRange(path, firstGen, endGen, lists.gens.Count(), "generator");
    for (std::size_t g = firstGen; g < endGen; ++g) {
      std::string gen = lists.gens.Record(g);
      if (Get16(gen, 0) == linkGen) {
        if (Get16(gen, 2) + 1 >= linked) NotHeld(path, "has a zone pointing past its list");
        Put16(gen, 2, link(Get16(gen, 2)));
      }
      out.gens += gen;
    }
    const std::size_t firstMod = lists.bags.Field16(b, 2), endMod = lists.bags.Field16(b + 1, 2);
    CheckRange(path, firstMod, endMod, lists.mods.Count(), "modulator");
    for (std::size_t m = firstMod; m < endMod; ++m) out.mods += lists.mods.Record(m);
  }
}

// The terminal records, pointing one past the new lists.
void CloseZones(const ZoneLists& lists, NewZones& out) {
  out.AddBag();
  out.gens += lists.gens.Record(lists.gens.Count() - 1);
  out.mods += lists.mods.Record(lists.mods.Count() - 1);
}

// The chosen presets with their zones, and the terminal preset pointing past
// them; the instruments they use are numbered as they are met.
void KeepPresets(const std::string& path, const Records& phdr, const ZoneLists& zones, std::size_t instruments,
                 const std::set<PresetId>& presets, Renumbering& keptInstruments, NewHeaders& out) {
  for (std::size_t p = 0; p + 1 < phdr.Count(); ++p) {
    if (!presets.count(PresetId(phdr.Field16(p, 22), phdr.Field16(p, 20)))) continue;
    std::string record = phdr.Record(p);
    Put16(record, 24, out.presetZones.bags.size() / kBag);
    out.phdr += record;
    CopyZones(path, zones, phdr.Field16(p, 24), phdr.Field16(p + 1, 24), kGenInstrument, instruments,
              keptInstruments, out.presetZones);
  }
  std::string terminal = phdr.Record(phdr.Count() - 1);
  Put16(terminal, 24, out.presetZones.bags.size() / kBag);
  out.phdr += terminal;
  CloseZones(zones, out.presetZones);
}

// The instruments the kept presets use, in their new order, with their
// zones; the samples they use are numbered as they are met.
void KeepInstruments(const std::string& path, const Records& inst, const ZoneLists& zones, std::size_t samples,
                     const Renumbering& keptInstruments, Renumbering& keptSamples, NewHeaders& out) {
  for (std::size_t i : keptInstruments.Order()) {
    std::string record = inst.Record(i);
    Put16(record, 20, out.instrumentZones.bags.size() / kBag);
    out.inst += record;
    CopyZones(path, zones, inst.Field16(i, 20), inst.Field16(i + 1, 20), kGenSampleId, samples, keptSamples,
              out.instrumentZones);
  }
  std::string terminal = inst.Record(inst.Count() - 1);
  Put16(terminal, 20, out.instrumentZones.bags.size() / kBag);
  out.inst += terminal;
  CloseZones(zones, out.instrumentZones);
}

// The samples the kept instruments use, with the other half of each stereo
// pair: the list grows as it goes.
void KeepSamples(const Records& shdr, Renumbering& keptSamples, NewHeaders& out) {
  for (std::size_t k = 0; k < keptSamples.Order().size(); ++k) {
    std::string record = shdr.Record(keptSamples.Order()[k]);
    const unsigned link = Get16(record, 42);
    const bool linked = (Get16(record, 44) & kLinkedTypes) != 0 && link + 1 < shdr.Count();
    Put16(record, 42, linked ? keptSamples(link) : 0);
    out.shdr += record;
  }
  out.shdr += shdr.Record(shdr.Count() - 1);
}

// The new headers as the file's LIST pdta chunk.
std::string PresetDataList(const NewHeaders& h) {
  std::string headers;
  for (const auto& [id, bytes] : std::initializer_list<std::pair<const char*, const std::string*>>{
           {"phdr", &h.phdr}, {"pbag", &h.presetZones.bags}, {"pmod", &h.presetZones.mods},
           {"pgen", &h.presetZones.gens}, {"inst", &h.inst}, {"ibag", &h.instrumentZones.bags},
           {"imod", &h.instrumentZones.mods}, {"igen", &h.instrumentZones.gens}, {"shdr", &h.shdr}}) {
    headers += id + Le32(bytes->size()) + *bytes;
  }
  return "LIST" + Le32(headers.size() + 4) + "pdta" + headers;
}

}  // namespace

SoundFontSubset::SoundFontSubset(std::string path, std::uint64_t keptBytes, std::string headers)
    : path_(std::move(path)), keptBytes_(keptBytes), headers_(std::move(headers)) {
  riffHeader_ = "RIFF" + Le32(Size() - 8) + "sfbk";
}

bool SoundFontSubset::Read(std::FILE* file, std::uint64_t offset, char* out, std::uint64_t count) const {
  if (offset > Size() || count > Size() - offset) return false;
  while (count > 0) {
    std::uint64_t n = 0;
    if (offset < 12) {
      n = std::min<std::uint64_t>(count, 12 - offset);
      riffHeader_.copy(out, n, offset);
    } else if (offset < 12 + keptBytes_) {
      n = std::min<std::uint64_t>(count, 12 + keptBytes_ - offset);
      if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0 || std::fread(out, 1, n, file) != n) return false;
    } else {
      n = count;
      headers_.copy(out, n, offset - 12 - keptBytes_);
    }
    out += n;
    offset += n;
    count -= n;
  }
  return true;
}

SoundFontFile::SoundFontFile(std::string path) : path_(std::move(path)) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path_.c_str(), "rb"));
  if (!file) NotHeld(path_, "cannot be opened");
  char head[12];
  if (std::fread(head, 1, 12, file.get()) != 12 || std::string(head, 4) != "RIFF" ||
      std::string(head + 8, 4) != "sfbk") {
    NotHeld(path_, "is not a SoundFont 2 file");
  }
  // The top-level chunks: LIST INFO, LIST sdta, LIST pdta.
  std::uint64_t at = 12;
  std::string pdta;
  while (pdta.empty()) {
    char chunk[12];
    if (fseeko(file.get(), static_cast<off_t>(at), SEEK_SET) != 0 || std::fread(chunk, 1, 12, file.get()) != 12) {
      NotHeld(path_, "has no preset headers");
    }
    const std::uint32_t length = Get32(chunk + 4);
    if (std::string(chunk, 4) == "LIST" && std::string(chunk + 8, 4) == "pdta" && length >= 4) {
      pdta.resize(length - 4);
      if (std::fread(pdta.data(), 1, pdta.size(), file.get()) != pdta.size()) NotHeld(path_, "is cut short");
      pdtaOffset_ = at;
    }
    at += 8 + length + (length & 1);
  }
  const std::map<std::string, std::pair<std::string*, std::size_t>> chunks = {
      {"phdr", {&phdr_, kPhdr}}, {"pbag", {&pbag_, kBag}}, {"pmod", {&pmod_, kMod}},
      {"pgen", {&pgen_, kGen}},  {"inst", {&inst_, kInst}}, {"ibag", {&ibag_, kBag}},
      {"imod", {&imod_, kMod}},  {"igen", {&igen_, kGen}},  {"shdr", {&shdr_, kShdr}}};
  for (std::size_t p = 0; p + 8 <= pdta.size();) {
    const std::string id = pdta.substr(p, 4);
    const std::uint32_t length = Get32(pdta.data() + p + 4);
    if (length > pdta.size() - p - 8) NotHeld(path_, "has a header chunk cut short");
    const auto found = chunks.find(id);
    if (found != chunks.end()) {
      if (length % found->second.second != 0) NotHeld(path_, "has a " + id + " chunk of a wrong size");
      *found->second.first = pdta.substr(p + 8, length);
    }
    p += 8 + length + (length & 1);
  }
  for (const auto& [id, chunk] : chunks) {
    if (chunk.first->size() < chunk.second) NotHeld(path_, "lacks its " + id + " chunk");
  }
  if (phdr_.size() < 2 * kPhdr) NotHeld(path_, "holds no preset");
}

bool SoundFontFile::HasPreset(PresetId preset) const {
  const Records phdr(phdr_, kPhdr);
  for (std::size_t p = 0; p + 1 < phdr.Count(); ++p) {
    if (PresetId(phdr.Field16(p, 22), phdr.Field16(p, 20)) == preset) return true;
  }
  return false;
}

std::size_t SoundFontFile::Presets() const { return phdr_.size() / kPhdr - 1; }

SoundFontSubset SoundFontFile::Subset(const std::set<PresetId>& presets) const {
  const Records phdr(phdr_, kPhdr), inst(inst_, kInst), shdr(shdr_, kShdr);
  const ZoneLists presetZones{Records(pbag_, kBag), Records(pgen_, kGen), Records(pmod_, kMod)};
  const ZoneLists instrumentZones{Records(ibag_, kBag), Records(igen_, kGen), Records(imod_, kMod)};
  Renumbering instruments, samples;
  NewHeaders kept;
  KeepPresets(path_, phdr, presetZones, inst.Count(), presets, instruments, kept);
  KeepInstruments(path_, inst, instrumentZones, shdr.Count(), instruments, samples, kept);
  KeepSamples(shdr, samples, kept);
  return SoundFontSubset(path_, pdtaOffset_ - 12, PresetDataList(kept));
}

}  // namespace tavrin
