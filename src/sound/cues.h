#pragma once
// The sound cues: five effects and three tunes. Every cue returns at once;
// the sound plays on while the frames go on.

#include "state/game_state.h"

namespace tavrin {

// The files of the data folder the cues play.
inline constexpr const char* kTitleTuneFile = "title.mid";
inline constexpr const char* kGameTuneFile = "BGM.MID";
inline constexpr const char* kGameTune2File = "BGM2.MID";
struct EffectFile {
  EffectBuffer GameState::*buffer;  // where start-up keeps the loaded effect
  const char* file;
};
// In the order start-up loads them.
inline constexpr EffectFile kEffectFiles[] = {
    {&GameState::OkSound1, "ok_01.wav"},   {&GameState::OkSound2, "ok_02.wav"}, {&GameState::MissSound, "miss.wav"},
    {&GameState::ReadySound, "ready.wav"}, {&GameState::GoSound, "go.wav"},
};

inline constexpr int kMasterVolume = 768;
inline constexpr int kMasterVolumeLoud = 968;  // from the first switch to the second game tune on

void PlayOK(GameState& g);     // one of the two hit sounds, at random
void PlayReady(GameState& g);
void PlayGo(GameState& g);
void PlayMiss(GameState& g);
void BgmTitle(GameState& g);   // the title tune, once
void BgmGame(GameState& g);    // the first game tune, looping
void BgmGame2(GameState& g);   // switch to the second game tune, louder
void BGMSTOP(GameState& g);    // stops the current tune at once

}  // namespace tavrin
