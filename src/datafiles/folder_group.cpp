#include "datafiles/folder_group.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tavrin {

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool GroupWritable(const std::string& folder, struct stat& info) {
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_IWGRP) != 0;
}

}  // namespace

bool GroupWritable(const std::string& folder) {
  struct stat info;
  return GroupWritable(folder, info);
}

bool ShareWithFolderGroup(int fd, const std::string& path) {
  struct stat folder;
  struct stat file;
  if (!GroupWritable(FolderOf(path), folder) || ::fstat(fd, &file) != 0) return true;
  // Only a member of the group may give a file to it; one who is not still
  // shares the file through its permissions as far as they reach.
  if (file.st_gid != folder.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), folder.st_gid);
  const mode_t wanted = (file.st_mode & 0777) | S_IRGRP | S_IWGRP;
  return (file.st_mode & 0777) == wanted || ::fchmod(fd, wanted) == 0;
}

}  // namespace tavrin
