#include "shell/places.h"

#include <sys/stat.h>

#include <filesystem>

namespace tavrin {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string RankingsFolderNamed(const std::string& named) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(named, error);
  // Without a working folder a relative name stays as it is, for start-up to
  // report.
  if (error) path = named;
  return WithSlash(path.lexically_normal().string());
}

std::string DataPathFor(const std::string& programFolder) { return WithSlash(programFolder) + "data/"; }

std::string FindDataPath(const Places& places) {
  const std::string beside = DataPathFor(places.programFolder);
  if (IsFolder(beside) || places.installedData.empty()) return beside;
  // The program folder is a real path, without links, so ".." can be taken
  // away by its text: messages then name the folder plainly.
  const std::string installed = WithSlash(
      (std::filesystem::path(places.programFolder) / places.installedData).lexically_normal().string());
  return IsFolder(installed) ? installed : beside;
}

}  // namespace tavrin
