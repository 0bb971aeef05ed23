#include "play/shutdown.h"

#include "datafiles/ranking.h"
#include "state/program_end.h"

namespace tavrin {

void ShutDown(GameState& g) {
  try {
    SaveRank(g);
  } catch (const DataFileError& e) {
    // The rest of the shut-down does not run after a failed write.
    g.Dx->ReportError(e.what());
    throw ProgramEnd{1};
  }
  if (g.MusicPerformance) g.Dx->CloseMusic();
  g.Dx->RestoreDisplayMode();
  g.Dx->Release();
  throw ProgramEnd{0};
}

}  // namespace tavrin
