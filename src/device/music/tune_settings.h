#pragma once
// How the game's tunes are played: the soundfonts tried, the synthesiser's
// settings and its level at each master volume. No SDL here, so the tests,
// the asset tools and the benchmarks use the same settings as the game.

#include <string>
#include <vector>

#include "device/music/synthesiser.h"

namespace tavrin {

// The music volume at its fullest, on the mixer's scale (SDL_mixer's
// MIX_MAX_VOLUME).
inline constexpr int kFullMusicVolume = 128;

// Music volume (0..kFullMusicVolume) for a master volume in hundredths of a
// decibel: 968, the game's loudest setting, is full volume, each 20 dB below
// it a tenth of the amplitude.
int MixerVolumeFor(int hundredthsOfDb);
// The synthesiser's gain at that volume: 1.2 at full volume, the level the
// tunes were balanced against the effects at.
float MusicGainFor(int hundredthsOfDb);

// The soundfonts tried in turn at the music start-up: TimGM6mb, then the
// system's General MIDI soundfont.
std::vector<std::string> DefaultSoundFonts();
// The synthesiser's settings, chosen for the game's three tunes
// (docs/performance.md has the figures).
SynthesiserSettings TuneSynthesiserSettings(int sampleRate);

}  // namespace tavrin
