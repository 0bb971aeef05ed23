#include "device/music/tune_settings.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

constexpr int kLoudest = 968;      // the game's loudest master volume
constexpr float kFullGain = 1.2f;  // the synthesiser's gain at full volume

}  // namespace

int MixerVolumeFor(int hundredthsOfDb) {
  const double amplitude = std::pow(10.0, (hundredthsOfDb - kLoudest) / 2000.0);
  const long volume = std::lround(kFullMusicVolume * amplitude);
  return static_cast<int>(std::clamp(volume, 0L, static_cast<long>(kFullMusicVolume)));
}

float MusicGainFor(int hundredthsOfDb) {
  return kFullGain * static_cast<float>(MixerVolumeFor(hundredthsOfDb)) / kFullMusicVolume;
}

std::vector<std::string> DefaultSoundFonts() {
  return {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2"};
}

SynthesiserSettings TuneSynthesiserSettings(int sampleRate) {
  SynthesiserSettings settings;
  // The mixer's rate: most of TimGM6mb's samples are recorded at 44.1 kHz.
  settings.sampleRate = sampleRate;
  // BGM2.MID sounds up to 144 voices at once (notes and their releases);
  // FluidSynth's 256 cost 1 MB more and change nothing.
  settings.polyphony = 160;
  // The tunes send to the reverb and the soundfont's instruments to the
  // chorus: both stay, or the tunes sound thinner and up to 1 dB quieter.
  settings.reverb = true;
  settings.chorus = true;
  return settings;
}

}  // namespace tavrin
