#pragma once
// The player's settings file, settings.ini in the player's config folder for
// every edition (datafiles/player_folders.h): $XDG_CONFIG_HOME/tavrin/,
// ~/.config/tavrin/ when XDG_CONFIG_HOME is unset, empty or not absolute. One
// setting a line, `key = value`; blank lines, and lines starting with # or ;,
// are ignored. Keys and section names are read without regard to case, and
// so are the words of romaji.
//
// One file serves both editions. The lines before any section header are
// every edition's; a header [tavrin] or [oskel] gives the lines below it, up
// to the next header, to that edition alone. The settings:
//   romaji = free | standard   anywhere: how keys are judged
//   drill = on | off   anywhere: practice games aimed at the weak keys
//       (play/drill.h)
//   rankings = /absolute/folder   only in an edition's section: the folder
//       where that edition keeps its rankings, shared by whoever names it.
//       Outside a section it is refused, so that the two editions, whose
//       banks differ, never share one rank.txt by accident.
//
// The settings only ever start the game in a mode, so a file that cannot be
// used never stops it: a missing file is the defaults; an unreadable file, a
// line that is no setting, an unknown key or section or a bad value is
// reported on standard error, and the default is used for what it got wrong.
// (A rankings folder that cannot be used is another matter: the game reports
// it in the error box at start, naming it, rather than rank on elsewhere.)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/player_folders.h"
#include "shell/command_line.h"
#include "state/game_state.h"

namespace tavrin {

struct Settings {
  RomajiMode romaji = RomajiMode::Standard;
  bool drill = false;
  std::optional<std::string> rankings;  // an absolute folder, as written
  std::vector<std::string> complaints;  // one line each, for standard error
};

// The settings a file's text holds for the edition ("tavrin" or "oskel");
// complaints name the file as shownName and the line. Lines of a key in
// `decided` (settled on the command line) are passed over unread.
Settings ReadSettingsText(std::string_view text, const std::string& shownName, std::string_view edition,
                          const std::vector<std::string_view>& decided = {});

// The settings of the file at path: the defaults, without a complaint, when
// there is none.
Settings ReadSettingsFile(const std::string& path, std::string_view edition,
                          const std::vector<std::string_view>& decided = {});

// The settings the edition starts with: what the command line names, else
// what the settings file says, else the defaults. The file is read only for
// what the command line leaves open, so a fault in a line it overrides is
// not reported.
Settings ChooseSettings(const CommandLine& line, std::string_view edition,
                        const EnvironmentLookup& env = ProcessEnvironment);

}  // namespace tavrin
