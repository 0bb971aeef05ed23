#pragma once
// The player's settings file, settings.ini in the player's config folder for
// every edition (datafiles/player_folders.h): $XDG_CONFIG_HOME/tavrin/,
// ~/.config/tavrin/ when XDG_CONFIG_HOME is unset, empty or not absolute. One setting a line, `key = value`; blank lines, and
// lines starting with # or ;, are ignored, and so are section headers such
// as [tavrin]. Keys and values are read without regard to case. Its
// settings: `romaji = free` or `romaji = standard`; `drill = on` or
// `drill = off` (practice games aimed at the weak keys, play/drill.h).
//
// The settings only ever start the game in a mode, so a file that cannot be
// used never stops it: a missing file is the defaults; an unreadable file, a
// line that is no setting, an unknown key or a bad value is reported on
// standard error, and the default is used for what it got wrong.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/player_folders.h"
#include "state/game_state.h"

namespace tavrin {

struct Settings {
  RomajiMode romaji = RomajiMode::Standard;
  bool drill = false;
  std::vector<std::string> complaints;  // one line each, for standard error
};

// The settings a file's text holds; complaints name the file as shownName and
// the line.
Settings ReadSettingsText(std::string_view text, const std::string& shownName);

// The settings of the file at path: the defaults, without a complaint, when
// there is none.
Settings ReadSettingsFile(const std::string& path);

// The settings the game starts with: the mode the command line names, else
// the settings file's, else standard. The file is read only when the command
// line names no mode, so a mode given there leaves drill=on unread too
// (--drill then asks for the drill; main.cpp).
Settings ChooseSettings(std::optional<RomajiMode> fromCommandLine,
                        const EnvironmentLookup& env = ProcessEnvironment);

}  // namespace tavrin
