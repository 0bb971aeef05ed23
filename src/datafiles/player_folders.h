#pragma once
// The player's own folders, by the XDG base directory rules: what belongs to
// one player (rankings, a bank of their own, settings) is kept there when it
// cannot be kept beside the program.
//
//   XdgBaseFolder(XdgBase::Data)     $XDG_DATA_HOME, else ~/.local/share
//   XdgBaseFolder(XdgBase::Config)   $XDG_CONFIG_HOME, else ~/.config
//   PlayerFolder(base)               the game's folder under it: ".../tavrin/"

#include <functional>
#include <string>

namespace tavrin {

// One variable of the environment; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
// The process's own environment.
const char* ProcessEnvironment(const char* name);

enum class XdgBase { Data, Config };

// The base folder, without a slash at its end: the XDG variable when it holds
// an absolute path (the rules tell to ignore any other value), else the
// default under the home folder: $HOME when absolute, else the home of the
// password database. Empty when no home folder can be found.
std::string XdgBaseFolder(XdgBase base, const EnvironmentLookup& env = ProcessEnvironment);

// The game's folder under the base, ending in a slash (".../tavrin/"); empty
// when the base is. Each edition keeps its files in a folder of its own
// below it ("tavrin/oskel/"); settings for all editions lie in it directly.
std::string PlayerFolder(XdgBase base, const EnvironmentLookup& env = ProcessEnvironment);

// Makes the folder and every missing folder above it, each one made with
// mode 0700 as the rules ask; folders already there are left as they are.
// DataFileError naming the folder that cannot be made, or that is no folder.
void MakeFolders(const std::string& folder);

}  // namespace tavrin
