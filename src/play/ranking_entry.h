#pragma once
// The ranking's rules of play: entering a finished challenge game into its
// tables, and writing the ranking file at once with a failure shown to the
// player rather than ending the game.

#include "state/game_state.h"

namespace tavrin {

// Enters the game just finished (GameLength 10 or 20) into its speed and
// accuracy tables and sets their new-record rows. A result takes the first
// row whose value it beats as both are shown (speed to one decimal, accuracy
// to two), so an equal result lands below the older one.
void InsertRanking(GameState& g);

// SaveRank, reporting a failure through the device's error box instead of
// throwing. False when the file could not be written; the tables stay as
// they are in memory, to be written again at shut-down.
bool SaveRankReporting(GameState& g);

}  // namespace tavrin
