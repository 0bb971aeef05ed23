#pragma once
// Replacing a data file whole, so that it is either the old file or the new
// one, never a mix, even when the program is killed or the disk fills up.

#include <string>
#include <string_view>

namespace tavrin {

// Writes bytes to path by way of path + ".new": that file is made afresh
// (anything left at that name is removed first, never followed or written
// through), given the permissions of the file it replaces (0644 less the
// umask when there is none), flushed to disk and renamed over path.
// DataFileError naming the file as shownName when any step fails; path is
// then unchanged and the ".new" file gone.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName);

}  // namespace tavrin
