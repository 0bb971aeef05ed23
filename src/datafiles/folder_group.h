#pragma once
// Files made in a folder that a group shares (the rankings of a class or a
// family): every member has to be able to read, replace and lock them,
// whatever the umask of the member who made them.

#include <string>

namespace tavrin {

// Whether the folder is open to its group for making files (group write
// permission).
bool GroupWritable(const std::string& folder);

// Gives the file just made at fd, at path, to its folder's group when that
// folder is group-writable: read and write for the group whatever the umask,
// and the folder's group itself where the kernel did not give it already (a
// folder without the set-group-ID bit) and the player belongs to that group.
// Anything else is left as it is. False, with errno set, when the
// permissions could not be changed.
bool ShareWithFolderGroup(int fd, const std::string& path);

}  // namespace tavrin
