#pragma once
// ShutDown: Escape on the title or the window being closed. Writes the ranking
// file, closes the music, gives the display back, releases the devices and
// ends the program. Kept inline here so the key handlers can call it without
// depending on the window itself.

#include "datafiles/ranking.h"
#include "shell/game_state.h"
#include "shell/program_end.h"

namespace tavrin {

[[noreturn]] inline void ShutDown(GameState& g) {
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
