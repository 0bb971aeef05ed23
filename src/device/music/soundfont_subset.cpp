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

// Copies records [from, to) of a zone list's generators or modulators.
void CheckRange(const std::string& path, std::size_t from, std::size_t to, std::size_t count, const char* what) {
  if (from > to || to >= count) NotHeld(path, std::string("has a ") + what + " index out of range");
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
  const Records phdr(phdr_, kPhdr), pbag(pbag_, kBag), pmod(pmod_, kMod), pgen(pgen_, kGen);
  const Records inst(inst_, kInst), ibag(ibag_, kBag), imod(imod_, kMod), igen(igen_, kGen);
  const Records shdr(shdr_, kShdr);

  // Old index to new, in the order first met; the new records follow that order.
  struct Renumbering {
    std::map<std::size_t, std::size_t> to;
    std::vector<std::size_t> order;
    std::size_t operator()(std::size_t old) {
      const auto [it, added] = to.try_emplace(old, order.size());
      if (added) order.push_back(old);
      return it->second;
    }
  };
  Renumbering instruments, samples;

  // The zones of a preset or an instrument with their generators and
  // modulators, `link` renumbering what their generator `linkGen` points at.
  const auto copyZones = [&](const Records& bags, const Records& gens, const Records& mods, std::size_t from,
                             std::size_t to, unsigned linkGen, std::size_t linked, Renumbering& link,
                             std::string& newBags, std::string& newGens, std::string& newMods) {
    CheckRange(path_, from, to, bags.Count(), "zone");
    for (std::size_t b = from; b < to; ++b) {
      std::string bag(kBag, '\0');
      Put16(bag, 0, newGens.size() / kGen);
      Put16(bag, 2, newMods.size() / kMod);
      newBags += bag;
      CheckRange(path_, bags.Field16(b, 0), bags.Field16(b + 1, 0), gens.Count(), "generator");
      for (std::size_t g = bags.Field16(b, 0); g < bags.Field16(b + 1, 0); ++g) {
        std::string gen = gens.Record(g);
        if (Get16(gen, 0) == linkGen) {
          if (Get16(gen, 2) + 1 >= linked) NotHeld(path_, "has a zone pointing past its list");
          Put16(gen, 2, link(Get16(gen, 2)));
        }
        newGens += gen;
      }
      CheckRange(path_, bags.Field16(b, 2), bags.Field16(b + 1, 2), mods.Count(), "modulator");
      for (std::size_t m = bags.Field16(b, 2); m < bags.Field16(b + 1, 2); ++m) newMods += mods.Record(m);
    }
  };
  // The terminal records, pointing one past the new lists.
  const auto closeZones = [](const Records& gens, const Records& mods, std::string& newBags, std::string& newGens,
                             std::string& newMods) {
    std::string bag(kBag, '\0');
    Put16(bag, 0, newGens.size() / kGen);
    Put16(bag, 2, newMods.size() / kMod);
    newBags += bag;
    newGens += gens.Record(gens.Count() - 1);
    newMods += mods.Record(mods.Count() - 1);
  };

  std::string newPhdr, newPbag, newPmod, newPgen;
  for (std::size_t p = 0; p + 1 < phdr.Count(); ++p) {
    if (!presets.count(PresetId(phdr.Field16(p, 22), phdr.Field16(p, 20)))) continue;
    std::string record = phdr.Record(p);
    Put16(record, 24, newPbag.size() / kBag);
    newPhdr += record;
    copyZones(pbag, pgen, pmod, phdr.Field16(p, 24), phdr.Field16(p + 1, 24), kGenInstrument, inst.Count(),
              instruments, newPbag, newPgen, newPmod);
  }
  std::string terminal = phdr.Record(phdr.Count() - 1);
  Put16(terminal, 24, newPbag.size() / kBag);
  newPhdr += terminal;
  closeZones(pgen, pmod, newPbag, newPgen, newPmod);

  std::string newInst, newIbag, newImod, newIgen;
  for (std::size_t i : instruments.order) {
    std::string record = inst.Record(i);
    Put16(record, 20, newIbag.size() / kBag);
    newInst += record;
    copyZones(ibag, igen, imod, inst.Field16(i, 20), inst.Field16(i + 1, 20), kGenSampleId, shdr.Count(), samples,
              newIbag, newIgen, newImod);
  }
  terminal = inst.Record(inst.Count() - 1);
  Put16(terminal, 20, newIbag.size() / kBag);
  newInst += terminal;
  closeZones(igen, imod, newIbag, newIgen, newImod);

  // Samples, with the other half of each stereo pair; the list grows as it goes.
  std::string newShdr;
  for (std::size_t k = 0; k < samples.order.size(); ++k) {
    std::string record = shdr.Record(samples.order[k]);
    const unsigned link = Get16(record, 42);
    const bool linked = (Get16(record, 44) & kLinkedTypes) != 0 && link + 1 < shdr.Count();
    Put16(record, 42, linked ? samples(link) : 0);
    newShdr += record;
  }
  newShdr += shdr.Record(shdr.Count() - 1);

  std::string headers;
  for (const auto& [id, bytes] : std::initializer_list<std::pair<const char*, const std::string*>>{
           {"phdr", &newPhdr}, {"pbag", &newPbag}, {"pmod", &newPmod}, {"pgen", &newPgen}, {"inst", &newInst},
           {"ibag", &newIbag}, {"imod", &newImod}, {"igen", &newIgen}, {"shdr", &newShdr}}) {
    headers += id + Le32(bytes->size()) + *bytes;
  }
  return SoundFontSubset(path_, pdtaOffset_ - 12, "LIST" + Le32(headers.size() + 4) + "pdta" + headers);
}

}  // namespace tavrin
