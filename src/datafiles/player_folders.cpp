/*
 * Finds the player's own folder for the game under the XDG base directory rules, and makes folders
 * on disk. An absolute XDG_DATA_HOME or XDG_CONFIG_HOME is taken as it is. Otherwise the home
 * folder, from HOME or else from the password database, gets .local/share or .config added to it.
 * Every lookup goes through the EnvironmentLookup passed in, and ProcessEnvironment is the one
 * that reads the process's environment; an empty result means no folder could be found.
 */
#include "datafiles/player_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "datafiles/data_file_error.h"

namespace tavrin {

namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Gives an empty text when neither HOME nor the user's passwd entry yields an absolute path.
std::string HomeFolder(const EnvironmentLookup& env) {
  if (const char* home = env("HOME"); IsAbsolute(home)) return home;
  // A session without HOME (a service, env -i) still has a home.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir)) {
    return found->pw_dir;
  }
  return "";
}

}  // namespace

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

std::string XdgBaseFolder(XdgBase base, const EnvironmentLookup& env) {
  const char* variable = base == XdgBase::Data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME";
  // A relative value is ignored, as the XDG rules require.
  if (const char* value = env(variable); IsAbsolute(value)) return WithoutTrailingSlashes(value);
  std::string home = HomeFolder(env);
  if (home.empty()) return "";
  home = WithoutTrailingSlashes(home);
  // A home at the root would give "//.local/share", so "/" is cleared first.
  if (home == "/") home.clear();
  return home + (base == XdgBase::Data ? "/.local/share" : "/.config");
}

std::string PlayerFolder(XdgBase base, const EnvironmentLookup& env) {
  std::string folder = XdgBaseFolder(base, env);
  if (folder.empty()) return "";
  if (folder == "/") folder.clear();
  return folder + "/tavrin/";
}

void MakeFolders(const std::string& folder) {
  const std::string path = WithoutTrailingSlashes(folder);
  // Each folder from the top down: the ones there are passed, the missing
  // ones made.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // For "/a/b/", the steps are "/a" and then "/a/b".
    const std::string step = path.substr(0, end);
    // A new folder gets 0700 less the umask. One that already exists is accepted only when it is a
    // folder, and stat follows a link to one.
    if (::mkdir(step.c_str(), 0700) != 0) {
      const int error = errno;
      struct stat info;
      if (error != EEXIST) {
        throw DataFileError(step + ": cannot make the folder (" + std::strerror(error) + ")");
      }
      if (::stat(step.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw DataFileError(step + ": not a folder");
      }
    }
    if (end == std::string::npos) break;
  }
}

}  // namespace tavrin
