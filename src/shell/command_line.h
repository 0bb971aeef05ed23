#pragma once
// The programs' command line. Reading it needs neither a display nor a sound
// device: --help, --version, --stats and a bad option are answered before
// either opens.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"

namespace tavrin {

struct CommandLine {
  enum class Action { Play, Help, Version, Stats, Bad };
  Action action = Action::Play;
  bool windowed = false;   // --windowed: start in a window, not full screen
  std::optional<RomajiMode> romaji;  // --romaji=free or --romaji=standard
  bool drill = false;      // --drill: practice games aim at the weak keys
  std::optional<std::string> rankings;  // --rankings=FOLDER, as given
  std::string badOption;   // the option that made it Bad
  std::string complaint;   // what is wrong with it, for standard error
};

CommandLine ReadCommandLine(const std::vector<std::string_view>& arguments);

// The mode a word names: "free" or "standard"; nothing for any other word.
std::optional<RomajiMode> RomajiModeNamed(std::string_view word);

// The text --help prints, for the program named `program`.
std::string UsageText(std::string_view program);
// The text --version prints: "Tavrin 1.06 (file version 1.6.0.0)".
std::string VersionText(std::string_view productName, std::string_view version,
                        std::string_view fileVersion);

}  // namespace tavrin
