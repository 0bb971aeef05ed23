#pragma once
// Where the files that change as the player plays are kept. The ranking
// lives beside the shipped data as long as the player can write there (a
// build, a copy of one's own); a data folder the player cannot write (an
// installed game) leaves the ranking, and room for a bank of their own, in
// the player's own folder for the edition (player_folders.h).

#include <string>

#include "state/game_state.h"

namespace tavrin {

// Whether the player may make files in the folder: the kernel's own check
// of write and search permission for the real user, so a read-only mount
// says no and root's override says yes, as they do when the file is made.
bool CanCreateFilesIn(const std::string& folder);

// Sets g.PlayerPath, g.RankingPath, g.BankFile and g.RankingFile (the
// ranking file of g.Romaji, ranking.h) from g.DataPath. With
// dataFolderWritable, or without a player's folder (playerFolder empty),
// everything stays in the data folder. Otherwise the player's folder (ending
// in a slash) holds the ranking file, and a mondai.txt there (anything at
// that name, so a broken one is reported rather than passed over) takes the
// place of the shipped bank. A rankings folder (ending in a slash; empty for
// none) that a class or a family shares holds the rankings instead, wherever
// the bank is. Changes nothing on disk.
void PlacePlayerFiles(GameState& g, const std::string& playerFolder, bool dataFolderWritable,
                      const std::string& rankingsFolder = "");

// A shared rankings folder must be there and take new files: it is never
// made, since a folder a class shares is set up for the class. DataFileError
// naming the folder by its full path when it does not exist, is no folder,
// or the player cannot make files in it.
void CheckRankingsFolder(const std::string& folder);

// The ranking file at `file` made from the shipped rank.txt of g.DataPath
// when nothing is at that name yet, in the player's folder on first use
// (made with MakeFolders when missing) or in a shared rankings folder, and
// written as the ranking always is (replace_file.h), under its lock
// (file_lock.h) so that copies starting together make it once. A file
// already there is left alone, whatever it holds. In free romaji nothing is made from rank.txt: only the folder, so
// that the first save of rank-free.txt can be made. DataFileError naming the
// full path of what failed.
void ProvideRankingFile(const GameState& g, const std::string& file);

}  // namespace tavrin
