#pragma once
// The ranking's rules of play: entering a finished challenge game into its
// tables, and writing the ranking file at once with a failure shown to the
// player rather than ending the game. Several copies of the game may write
// one ranking file (two windows, the accounts of one machine, a class
// sharing a folder): every write takes in what the others wrote.

#include "state/game_state.h"

namespace tavrin {

// Enters the game just finished (GameLength 10 or 20) into its speed and
// accuracy tables and sets their new-record rows. A result takes the first
// row whose value it beats as both are shown (speed to one decimal, accuracy
// to two), so an equal result lands below the older one. The result is kept
// in g.UnwrittenResults until a write puts it in the file.
void InsertRanking(GameState& g);

// Writes the ranking file, reporting a failure through the device's error
// box instead of throwing. Under the file's lock (file_lock.h; without it,
// told on standard error, when it cannot be had), the file is read as it is
// now; when another copy wrote it since this one last read or wrote it, its
// tables become this copy's and the results of this run not yet written are
// entered into them again by the same rules, the new-record rows following
// the last of them. A result is written once: the write at shut-down enters
// nothing new. False when the file could not be written; the tables stay as
// they are in memory, and the unwritten results are tried again at the next
// write.
bool SaveRankReporting(GameState& g);

}  // namespace tavrin
