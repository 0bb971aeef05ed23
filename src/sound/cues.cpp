#include "sound/cues.h"

#include <cmath>

namespace tavrin {
namespace {

void Restart(GameState& g, EffectBuffer effect) { g.Dx->RestartEffect(effect); }

void LoadAndPlay(GameState& g, const char* file, int repeats) {
  g.CurrentTune = g.Dx->LoadTune(g.DataPath + file);
  g.Dx->SetRepeats(g.CurrentTune, repeats);
  g.TunePlayState = g.Dx->PlayTune(g.CurrentTune);
}

}  // namespace

void PlayOK(GameState& g) {
  int r = static_cast<int>(std::floor(2.0f * g.Dx->Rnd()));
  Restart(g, r == 0 ? g.OkSound1 : g.OkSound2);
}

void PlayReady(GameState& g) { Restart(g, g.ReadySound); }
void PlayGo(GameState& g) { Restart(g, g.GoSound); }
void PlayMiss(GameState& g) { Restart(g, g.MissSound); }

// Kept on purpose [title-tune-once]: no repeat, then silence.
void BgmTitle(GameState& g) { LoadAndPlay(g, kTitleTuneFile, 0); }
void BgmGame(GameState& g) { LoadAndPlay(g, kGameTuneFile, 999); }

void BgmGame2(GameState& g) {
  g.Dx->StopTune(g.CurrentTune, g.TunePlayState);
  // No housekeeping request follows the stop: our music has nothing to tidy
  // between two tunes.
  // Kept on purpose [volume-never-down]: nothing sets it back, so every tune
  // of the run plays louder from here on.
  g.Dx->SetMasterVolume(kMasterVolumeLoud);
  LoadAndPlay(g, kGameTune2File, 999);
}

void BGMSTOP(GameState& g) { g.Dx->StopTune(g.CurrentTune, g.TunePlayState); }

}  // namespace tavrin
