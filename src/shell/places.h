#pragma once
// Where one edition finds its files: the data folder beside the program, as
// a build or an unpacked copy lays it out, or the share folder of an
// installed program; and the player's own folder for what changes with play.

#include <functional>
#include <string>

namespace tavrin {

struct Places {
  // The folder the program lies in, its real path.
  std::string programFolder{};
  // The data folder of an installed program, relative to programFolder
  // ("../share/games/tavrin"); empty for none.
  std::string installedData{};
  // The player's own folder for the edition, ending in a slash
  // ("~/.local/share/tavrin/tavrin/"); empty for none, which keeps every file
  // in the data folder whatever the player may do there.
  std::string playerFolder{};
  // How the data folder is judged writable; CanCreateFilesIn when empty.
  std::function<bool(const std::string&)> canCreateFilesIn = nullptr;
  // The folder a class or a family shares for the rankings (rankings= in
  // settings.ini, --rankings), absolute and ending in a slash; empty for
  // none, which keeps them with the player's files.
  std::string rankingsFolder{};
};

// A rankings folder as named on the command line or in the settings: an
// absolute path (a relative one is taken from the working folder), ending
// in a slash.
std::string RankingsFolderNamed(const std::string& named);

// The data folder beside a program folder: the folder, a slash unless it
// ends in one, then "data/".
std::string DataPathFor(const std::string& programFolder);

// The data folder of the program, ending in a slash: "data/" beside it when
// that folder exists; else the installed data folder when that exists; else
// "data/" beside it, which start-up then reports as missing.
std::string FindDataPath(const Places& places);

}  // namespace tavrin
