#include "play/shutdown.h"

#include "play/ranking_entry.h"
#include "state/program_end.h"

namespace tavrin {

void ShutDown(GameState& g) {
  // The rest of the shut-down does not run after a failed write.
  if (!SaveRankReporting(g)) throw ProgramEnd{1};
  if (g.MusicPerformance) g.Dx->CloseMusic();
  g.Dx->GiveBackDisplay();
  g.Dx->Release();
  throw ProgramEnd{0};
}

}  // namespace tavrin
