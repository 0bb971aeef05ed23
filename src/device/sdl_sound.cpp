// Tunes and effects through SDL2_mixer: MIDI tunes through FluidSynth with the
// TimGM6mb soundfont, WAV effects each on a fixed channel of its own.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "device/sdl_backend.h"

namespace tavrin {

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;
constexpr int kMixChunk = 1024;
constexpr int kEffectChannels = 8;  // five effects, each on its own channel
constexpr int kLoudest = 968;       // the game's loudest master volume

// A missing, unreadable or non-MIDI tune file fails here; what reading the
// tune through FluidSynth could still find wrong is left to its first playing.
void CheckTuneFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw DeviceFailure("cannot load tune " + path + ": " + std::strerror(errno));
  char header[14] = {};
  const std::size_t got = std::fread(header, 1, sizeof header, file);
  std::fclose(file);
  // "MThd", a header of 6 bytes, then format, track count and division.
  if (got < sizeof header || std::memcmp(header, "MThd\0\0\0\x06", 8) != 0) {
    throw DeviceFailure("cannot load tune " + path + ": not a standard MIDI file");
  }
}

}  // namespace

int MixerVolumeFor(int hundredthsOfDb) {
  const double amplitude = std::pow(10.0, (hundredthsOfDb - kLoudest) / 2000.0);
  const long volume = std::lround(MIX_MAX_VOLUME * amplitude);
  return static_cast<int>(std::clamp(volume, 0L, static_cast<long>(MIX_MAX_VOLUME)));
}

int PlayCountFor(int repeats) { return std::max(repeats, 0) + 1; }

void SdlDevice::OpenAudio() {
  if (audioOpen_) return;
  if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, kMixChannels, kMixChunk) != 0) {
    throw DeviceFailure(std::string("cannot open the sound device: ") + Mix_GetError());
  }
  audioOpen_ = true;
  // Effects never take a channel by themselves: each has its own.
  Mix_AllocateChannels(kEffectChannels);
}

void SdlDevice::FreeTunes() {
  Mix_HaltMusic();
  for (TuneEntry& tune : tunes_) {
    if (tune.music) Mix_FreeMusic(tune.music);
  }
  tunes_.clear();
  playingTune_ = kNoHandle;
  playing_ = kNoHandle;
}

void SdlDevice::CloseAudio() {
  if (!audioOpen_) return;
  Mix_HaltChannel(-1);
  FreeTunes();
  for (Mix_Chunk* chunk : effects_) Mix_FreeChunk(chunk);
  effects_.clear();
  Mix_CloseAudio();
  audioOpen_ = false;
}

void SdlDevice::CreateMusicPerformance() {
  if (!mixerStarted_) {
    if ((Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) == 0) {
      throw DeviceFailure(std::string("no MIDI player in SDL_mixer: ") + Mix_GetError());
    }
    mixerStarted_ = true;
  }
  OpenAudio();
  // Set after opening: closing the audio forgets the soundfont setting.
  if (!Mix_SetSoundFonts(kSoundFont)) {
    throw DeviceFailure(std::string("cannot set the soundfont ") + kSoundFont + ": " + Mix_GetError());
  }
}

Tune SdlDevice::LoadTune(const std::string& path) {
  for (std::size_t i = 0; i < tunes_.size(); ++i) {
    if (tunes_[i].path == path) return static_cast<Tune>(i + 1);
  }
  if (!audioOpen_) throw DeviceFailure("cannot load tune " + path + ": no music performance");
  CheckTuneFile(path);
  // Reading a tune loads the whole soundfont into a synthesizer of its own
  // (about 20 ms), so it waits until the tune is first played: start-up
  // checks three tunes and plays one.
  tunes_.push_back(TuneEntry{path, nullptr, 0});
  return static_cast<Tune>(tunes_.size());
}

std::size_t SdlDevice::ReadTunes() const {
  return static_cast<std::size_t>(std::count_if(
      tunes_.begin(), tunes_.end(), [](const TuneEntry& t) { return t.music != nullptr; }));
}

void SdlDevice::SetRepeats(Tune tune, int repeats) {
  if (tune < 1 || tune > static_cast<int>(tunes_.size())) {
    throw DeviceFailure("repeat count for an unknown tune " + std::to_string(tune));
  }
  tunes_[tune - 1].repeats = repeats;
}

TunePlaying SdlDevice::PlayTune(Tune tune) {
  if (tune < 1 || tune > static_cast<int>(tunes_.size())) {
    throw DeviceFailure("cannot play unknown tune " + std::to_string(tune));
  }
  TuneEntry& entry = tunes_[tune - 1];
  if (!entry.music) {
    // Each tune read holds a synthesiser of its own with the soundfont's
    // presets, over 8 MB, and only one tune plays at a time: the others are
    // let go and read again when next played.
    for (TuneEntry& other : tunes_) {
      if (other.music) Mix_FreeMusic(other.music);
      other.music = nullptr;
    }
    if (playingTune_ != kNoHandle) {
      playingTune_ = kNoHandle;
      playing_ = kNoHandle;
    }
    entry.music = Mix_LoadMUS(entry.path.c_str());
    // The pointer decides: the error text may name timidity.cfg after success.
    if (!entry.music) throw DeviceFailure("cannot load tune " + entry.path + ": " + Mix_GetError());
  }
  lastPlayCount_ = PlayCountFor(entry.repeats);
  if (Mix_PlayMusic(entry.music, lastPlayCount_) != 0) {
    throw DeviceFailure("cannot play tune " + entry.path + ": " + Mix_GetError());
  }
  playingTune_ = tune;
  playing_ = ++playings_;
  return playing_;
}

void SdlDevice::StopTune(Tune tune, TunePlaying playing) {
  const bool isPlaying = (tune != kNoHandle && tune == playingTune_) ||
                         (playing != kNoHandle && playing == playing_);
  if (!isPlaying || !audioOpen_) return;
  Mix_HaltMusic();
  playingTune_ = kNoHandle;
  playing_ = kNoHandle;
}

void SdlDevice::SetMasterVolume(int hundredthsOfDb) {
  if (!audioOpen_) throw DeviceFailure("master volume set without a music performance");
  Mix_VolumeMusic(MixerVolumeFor(hundredthsOfDb));
}

void SdlDevice::CloseMusic() {
  if (audioOpen_) FreeTunes();
}

void SdlDevice::OpenSoundDevice() {
  OpenAudio();
  if (Mix_AllocateChannels(-1) < kEffectChannels) Mix_AllocateChannels(kEffectChannels);
}

EffectBuffer SdlDevice::LoadEffect(const std::string& path) {
  if (!audioOpen_) throw DeviceFailure("cannot load effect " + path + ": no sound device");
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) throw DeviceFailure("cannot load effect " + path + ": " + Mix_GetError());
  effects_.push_back(chunk);
  const int needed = static_cast<int>(effects_.size());
  if (Mix_AllocateChannels(-1) < needed) Mix_AllocateChannels(needed);
  return static_cast<EffectBuffer>(effects_.size());
}

int SdlDevice::EffectChannel(EffectBuffer effect) const {
  if (effect < 1 || effect > static_cast<int>(effects_.size())) return -1;
  return effect - 1;
}

void SdlDevice::RestartEffect(EffectBuffer effect) {
  const int channel = EffectChannel(effect);
  if (channel < 0) throw DeviceFailure("cannot play unknown effect " + std::to_string(effect));
  // One channel per effect: playing it again cuts the last playing off.
  Mix_HaltChannel(channel);
  if (Mix_PlayChannel(channel, effects_[channel], 0) < 0) {
    throw DeviceFailure(std::string("cannot play an effect: ") + Mix_GetError());
  }
}

Mix_Chunk* SdlDevice::EffectSound(EffectBuffer effect) const {
  const int channel = EffectChannel(effect);
  return channel < 0 ? nullptr : effects_[channel];
}

bool SdlDevice::MusicPlaying() const { return audioOpen_ && Mix_PlayingMusic() != 0; }

int SdlDevice::MusicVolume() const { return Mix_VolumeMusic(-1); }

}  // namespace tavrin
