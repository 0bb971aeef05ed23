#include "device/music/synthesiser.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "device/device.h"

namespace tavrin {

namespace {

constexpr int kChunkFrames = 1024;  // rendered by FluidSynth at one call
constexpr int kDrumChannel = 9;     // General MIDI's channel 10
constexpr int kDrumBank = 128;      // FluidSynth's bank of drum kits
constexpr int kSustain = 64, kSostenuto = 66;
// A tune's last notes and the reverb die away within this; what still
// sounds after it (a note never released) is cut.
constexpr double kLongestTailSeconds = 5.0;

}  // namespace

std::set<PresetId> PresetsKeptFor(const MidiTune& tune) {
  // Per channel its bank and program when a note starts; drums on channel 10.
  std::set<PresetId> presets = {{0, 0}, {kDrumBank, 0}};
  int bank[16] = {}, program[16] = {};
  bank[kDrumChannel] = kDrumBank;
  for (const MidiMessage& m : tune.messages) {
    const int channel = m.status & 0x0F;
    switch (m.status & 0xF0) {
      case 0x90:
        if (m.data2 == 0) break;
        presets.insert({bank[channel], program[channel]});
        if (channel != kDrumChannel) presets.insert({0, program[channel]});
        break;
      case 0xB0:
        // Bank select (its high byte, as FluidSynth reads it); drums keep theirs.
        if (m.data1 == 0 && channel != kDrumChannel) bank[channel] = m.data2;
        break;
      case 0xC0:
        program[channel] = m.data1;
        break;
      default:
        break;
    }
  }
  return presets;
}

namespace {

// FluidSynth reads soundfont subsets through these, named "&" and the
// subset's address, as its documentation shows for soundfonts in memory.
struct SubsetReader {
  const SoundFontSubset* subset;
  std::FILE* original;
  std::uint64_t at;
};

void* OpenSubset(const char* name) {
  void* address = nullptr;
  if (name[0] != '&' || std::sscanf(name, "&%p", &address) != 1) return nullptr;
  const auto* subset = static_cast<const SoundFontSubset*>(address);
  std::FILE* original = std::fopen(subset->Path().c_str(), "rb");
  if (!original) return nullptr;
  return new SubsetReader{subset, original, 0};
}

int ReadSubset(void* buffer, fluid_long_long_t count, void* handle) {
  auto* reader = static_cast<SubsetReader*>(handle);
  if (count < 0) return FLUID_FAILED;
  const auto n = static_cast<std::uint64_t>(count);
  if (!reader->subset->Read(reader->original, reader->at, static_cast<char*>(buffer), n)) return FLUID_FAILED;
  reader->at += n;
  return FLUID_OK;
}

int SeekSubset(void* handle, fluid_long_long_t offset, int origin) {
  auto* reader = static_cast<SubsetReader*>(handle);
  const auto base = static_cast<fluid_long_long_t>(origin == SEEK_SET   ? 0
                                                   : origin == SEEK_CUR ? reader->at
                                                                        : reader->subset->Size());
  const fluid_long_long_t to = base + offset;
  if (to < 0 || static_cast<std::uint64_t>(to) > reader->subset->Size()) return FLUID_FAILED;
  reader->at = static_cast<std::uint64_t>(to);
  return FLUID_OK;
}

fluid_long_long_t TellSubset(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<SubsetReader*>(handle)->at);
}

int CloseSubset(void* handle) {
  auto* reader = static_cast<SubsetReader*>(handle);
  std::fclose(reader->original);
  delete reader;
  return FLUID_OK;
}

}  // namespace

Synthesiser::Synthesiser(const std::vector<std::string>& soundFonts, const SynthesiserSettings& settings)
    : settings_(settings) {
  fluidSettings_ = new_fluid_settings();
  if (!fluidSettings_) throw DeviceFailure("cannot make the synthesiser's settings");
  fluid_settings_setnum(fluidSettings_, "synth.sample-rate", settings.sampleRate);
  fluid_settings_setint(fluidSettings_, "synth.polyphony", settings.polyphony);
  fluid_settings_setint(fluidSettings_, "synth.reverb.active", settings.reverb ? 1 : 0);
  fluid_settings_setint(fluidSettings_, "synth.chorus.active", settings.chorus ? 1 : 0);
  // Only the samples of pinned presets are read.
  fluid_settings_setint(fluidSettings_, "synth.dynamic-sample-loading", 1);
  // Locking samples into memory needs a privilege players do not have.
  fluid_settings_setint(fluidSettings_, "synth.lock-memory", 0);
  // Our own lock serialises every call.
  fluid_settings_setint(fluidSettings_, "synth.threadsafe-api", 0);
  synth_ = new_fluid_synth(fluidSettings_);
  if (!synth_) {
    delete_fluid_settings(fluidSettings_);
    throw DeviceFailure("cannot make the synthesiser");
  }
  fluid_sfloader_t* loader = new_fluid_defsfloader(fluidSettings_);
  if (loader) {
    fluid_sfloader_set_callbacks(loader, OpenSubset, ReadSubset, SeekSubset, TellSubset, CloseSubset);
    fluid_synth_add_sfloader(synth_, loader);  // the synthesiser frees it
  }
  // The presets every channel starts on.
  presets_ = {{0, 0}, {kDrumBank, 0}};
  for (const std::string& path : soundFonts) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) continue;
    try {
      font_ = std::make_unique<SoundFontFile>(path);
      if (LoadSubset()) {
        soundFont_ = path;
        break;
      }
    } catch (const DeviceFailure&) {
      // Not a soundfont we can read and cut: the next one is tried.
    }
  }
  if (soundFont_.empty()) {
    delete_fluid_synth(synth_);
    delete_fluid_settings(fluidSettings_);
    std::string tried;
    for (const std::string& path : soundFonts) tried += (tried.empty() ? "" : ", ") + path;
    throw DeviceFailure("no soundfont can be loaded (tried " + tried + ")");
  }
  scratch_.resize(2 * kChunkFrames);
}

Synthesiser::~Synthesiser() {
  delete_fluid_synth(synth_);
  delete_fluid_settings(fluidSettings_);
}

// Gives FluidSynth the soundfont cut down to presets_ in place of the last
// subset, and reads the samples of every preset in it.
bool Synthesiser::LoadSubset() {
  auto subset = std::make_unique<SoundFontSubset>(font_->Subset(presets_));
  char name[32];
  std::snprintf(name, sizeof name, "&%p", static_cast<const void*>(subset.get()));
  subsets_.push_back(std::move(subset));
  // The last subset goes first, so its samples and the new ones are never
  // in memory together.
  if (fontId_ != -1) fluid_synth_sfunload(synth_, fontId_, 0);
  fontId_ = fluid_synth_sfload(synth_, name, 1);
  if (fontId_ == FLUID_FAILED) {
    fontId_ = -1;
    return false;
  }
  for (const auto& [bank, program] : presets_) fluid_synth_pin_preset(synth_, fontId_, bank, program);
  return true;
}

int Synthesiser::AddTune(MidiTune tune) {
  std::lock_guard<std::mutex> hold(lock_);
  const std::size_t known = presets_.size();
  for (const PresetId& preset : PresetsKeptFor(tune)) presets_.insert(preset);
  if (presets_.size() != known && !LoadSubset()) {
    throw DeviceFailure("the soundfont " + soundFont_ + " cannot be loaded again");
  }
  tunes_.push_back(std::move(tune));
  return static_cast<int>(tunes_.size()) - 1;
}

void Synthesiser::Play(int tune, int passes) {
  if (tune < 0 || tune >= static_cast<int>(tunes_.size())) {
    throw DeviceFailure("cannot play unknown tune " + std::to_string(tune));
  }
  std::lock_guard<std::mutex> hold(lock_);
  fluid_synth_system_reset(synth_);
  current_ = tune;
  next_ = 0;
  position_ = 0;
  pass_ = 0;
  passes_ = std::max(passes, 1);
  playing_ = true;
  sounding_ = true;
  tailFrames_ = 0;
  peakVoices_ = 0;
}

void Synthesiser::Stop() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!sounding_) return;
  fluid_synth_system_reset(synth_);
  playing_ = false;
  sounding_ = false;
}

void Synthesiser::SetGain(float gain) {
  std::lock_guard<std::mutex> hold(lock_);
  fluid_synth_set_gain(synth_, gain);
}

void Synthesiser::Send(const MidiMessage& m) {
  const int channel = m.status & 0x0F;
  switch (m.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth_, channel, m.data1);
      break;
    case 0x90:
      if (m.data2 == 0) {
        fluid_synth_noteoff(synth_, channel, m.data1);
      } else {
        fluid_synth_noteon(synth_, channel, m.data1, m.data2);
      }
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth_, channel, m.data1, m.data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth_, channel, m.data1, m.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth_, channel, m.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth_, channel, m.data1);
      break;
    case 0xE0:
      fluid_synth_pitch_bend(synth_, channel, m.data1 | m.data2 << 7);
      break;
    default:
      break;
  }
}

// The last pass is over: every note is let go, as at the end of a song, and
// the tail dies away.
void Synthesiser::EndOfTune() {
  playing_ = false;
  tailFrames_ = 0;
  for (int channel = 0; channel < 16; ++channel) {
    fluid_synth_cc(synth_, channel, kSustain, 0);
    fluid_synth_cc(synth_, channel, kSostenuto, 0);
  }
  fluid_synth_all_notes_off(synth_, -1);
}

// Returns true when every sample written is zero.
bool Synthesiser::Synthesise(std::int16_t* out, int frames) {
  int any = 0;
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kChunkFrames);
    float* buffer = scratch_.data();
    fluid_synth_write_float(synth_, n, buffer, 0, 2, buffer, 1, 2);
    ++synthesisCalls_;
    std::int16_t* to = out + 2 * done;
    for (int i = 0; i < 2 * n; ++i) {
      const float v = std::clamp(buffer[i] * 32768.0f, -32768.0f, 32767.0f);
      to[i] = static_cast<std::int16_t>(std::lrint(v));
      any |= to[i];
    }
    done += n;
  }
  peakVoices_ = std::max(peakVoices_, fluid_synth_get_active_voice_count(synth_));
  return any == 0;
}

void Synthesiser::Render(std::int16_t* out, int frames) {
  std::lock_guard<std::mutex> hold(lock_);
  int done = 0;
  while (done < frames) {
    if (!sounding_) {
      std::fill(out + 2 * done, out + 2 * frames, std::int16_t{0});
      return;
    }
    std::uint64_t chunk = static_cast<std::uint64_t>(frames - done);
    if (playing_) {
      const MidiTune& tune = tunes_[current_];
      while (next_ < tune.messages.size() && tune.messages[next_].frame <= position_) {
        Send(tune.messages[next_++]);
      }
      if (position_ >= tune.frames) {
        // The next pass starts on the frame after the last one's end; a tune
        // of no length ends at once, however many passes it was given.
        if (++pass_ < passes_ && tune.frames > 0) {
          position_ = 0;
          next_ = 0;
        } else {
          EndOfTune();
        }
        continue;
      }
      chunk = std::min(chunk, tune.frames - position_);
      if (next_ < tune.messages.size()) chunk = std::min(chunk, tune.messages[next_].frame - position_);
    }
    const int n = static_cast<int>(chunk);
    const bool silent = Synthesise(out + 2 * done, n);
    done += n;
    if (playing_) {
      position_ += chunk;
      continue;
    }
    tailFrames_ += chunk;
    const bool tooLong = tailFrames_ > static_cast<std::uint64_t>(kLongestTailSeconds * settings_.sampleRate);
    if ((silent && fluid_synth_get_active_voice_count(synth_) == 0) || tooLong) {
      if (tooLong) fluid_synth_system_reset(synth_);
      sounding_ = false;
    }
  }
}

bool Synthesiser::Playing() const {
  std::lock_guard<std::mutex> hold(lock_);
  return playing_;
}

bool Synthesiser::Sounding() const {
  std::lock_guard<std::mutex> hold(lock_);
  return sounding_;
}

int Synthesiser::Pass() const {
  std::lock_guard<std::mutex> hold(lock_);
  return std::min(pass_, std::max(passes_ - 1, 0));
}

std::uint64_t Synthesiser::SynthesisCalls() const {
  std::lock_guard<std::mutex> hold(lock_);
  return synthesisCalls_;
}

int Synthesiser::PeakVoices() const {
  std::lock_guard<std::mutex> hold(lock_);
  return peakVoices_;
}

}  // namespace tavrin
