// Tunes and effects. Tunes: our own synthesiser (FluidSynth), made at the
// music start-up, its output mixed in through SDL_mixer's music hook. Effects:
// WAV files as SDL_mixer chunks, each on a fixed channel of its own.

#include "device/sdl/sdl_sound.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "device/music/midi_tune.h"
#include "device/sdl/sdl_backend.h"

namespace tavrin {

namespace {

constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;  // the music hook writes 16-bit stereo
constexpr int kMixChunk = 1024;
constexpr int kEffectChannels = 8;  // five effects, each on its own channel
constexpr int kLoudest = 968;       // the game's loudest master volume
static_assert(kFullMusicVolume == MIX_MAX_VOLUME);

std::string ReadTuneFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DeviceFailure("cannot load tune " + path + ": " + std::strerror(errno));
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw DeviceFailure("cannot load tune " + path + ": read error");
  return bytes;
}

}  // namespace

void SDLCALL MixMusic(void* synthesiser, Uint8* stream, int bytes) {
  static_cast<Synthesiser*>(synthesiser)->Render(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

void SdlDevice::OpenAudio() {
  if (audioOpen_) return;
  // The device's own rate if it has one, so nothing resamples the mix; the
  // music hook writes 16-bit stereo, so those stay as asked and SDL converts.
  if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, kMixChannels, kMixChunk, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
    throw DeviceFailure(std::string("cannot open the sound device: ") + Mix_GetError());
  }
  audioOpen_ = true;
  // Effects never take a channel by themselves: each has its own.
  Mix_AllocateChannels(kEffectChannels);
}

void SdlDevice::CloseAudio() {
  if (!audioOpen_) return;
  Mix_HaltChannel(-1);
  CloseMusic();
  for (Mix_Chunk* chunk : effects_) Mix_FreeChunk(chunk);
  effects_.clear();
  Mix_CloseAudio();
  audioOpen_ = false;
}

void SdlDevice::OpenMusic() {
  if (synth_) return;
  OpenAudio();
  int rate = kMixRate, channels = kMixChannels;
  Uint16 format = AUDIO_S16SYS;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
    throw DeviceFailure(std::string("cannot open the sound device: ") + Mix_GetError());
  }
  synth_ = std::make_unique<Synthesiser>(soundFonts_, TuneSynthesiserSettings(rate));
  synth_->SetGain(MusicGainFor(kLoudest));
  musicVolume_ = MIX_MAX_VOLUME;
  // Taking the mixer's lock, so the audio thread sees the synthesiser whole.
  Mix_HookMusic(MixMusic, synth_.get());
}

Tune SdlDevice::LoadTune(const std::string& path) {
  for (std::size_t i = 0; i < tunes_.size(); ++i) {
    if (tunes_[i].path == path) return static_cast<Tune>(i + 1);
  }
  if (!synth_) throw DeviceFailure("cannot load tune " + path + ": no music performance");
  const std::string bytes = ReadTuneFile(path);
  MidiTune tune;
  try {
    tune = ReadMidiTune(bytes, synth_->SampleRate());
  } catch (const DeviceFailure& e) {
    throw DeviceFailure("cannot load tune " + path + ": " + e.what());
  }
  tunes_.push_back(TuneEntry{path, synth_->AddTune(std::move(tune)), 0});
  return static_cast<Tune>(tunes_.size());
}

void SdlDevice::SetRepeats(Tune tune, int repeats) {
  if (tune < 1 || tune > static_cast<int>(tunes_.size())) {
    throw DeviceFailure("repeat count for an unknown tune " + std::to_string(tune));
  }
  tunes_[tune - 1].repeats = repeats;
}

TunePlaying SdlDevice::PlayTune(Tune tune) {
  if (!synth_ || tune < 1 || tune > static_cast<int>(tunes_.size())) {
    throw DeviceFailure("cannot play unknown tune " + std::to_string(tune));
  }
  const TuneEntry& entry = tunes_[tune - 1];
  synth_->Play(entry.number, std::max(entry.repeats, 0) + 1);
  playingTune_ = tune;
  playing_ = ++playings_;
  return playing_;
}

void SdlDevice::StopTune(Tune tune, TunePlaying playing) {
  const bool isPlaying = (tune != kNoHandle && tune == playingTune_) ||
                         (playing != kNoHandle && playing == playing_);
  if (!isPlaying || !synth_) return;
  synth_->Stop();
  playingTune_ = kNoHandle;
  playing_ = kNoHandle;
}

void SdlDevice::SetMasterVolume(int hundredthsOfDb) {
  if (!synth_) throw DeviceFailure("master volume set without a music performance");
  musicVolume_ = MixerVolumeFor(hundredthsOfDb);
  synth_->SetGain(MusicGainFor(hundredthsOfDb));
}

void SdlDevice::CloseMusic() {
  if (synth_) {
    // Once the hook is off (under the mixer's lock), the audio thread no
    // longer reaches the synthesiser.
    if (audioOpen_) Mix_HookMusic(nullptr, nullptr);
    synth_.reset();
  }
  tunes_.clear();
  playingTune_ = kNoHandle;
  playing_ = kNoHandle;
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

bool SdlDevice::MusicPlaying() const { return synth_ && synth_->Playing(); }

}  // namespace tavrin
