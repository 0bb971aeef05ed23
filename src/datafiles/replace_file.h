#pragma once
// Replacing a data file whole, so that it is either the old file or the new
// one, never a mix, even when the program is killed or the disk fills up.

#include <string>
#include <string_view>

namespace tavrin {

// Writes bytes to path by way of a temporary file beside it,
// path + ".new-" and six random letters or digits, made afresh under a name
// nothing stood at (so never followed or written through), given the
// permissions of the file it replaces (0644 less the umask when there is
// none) and shared with a group-writable folder's group (folder_group.h),
// flushed to disk and renamed over path. Each writer has a temporary of its
// own, so two copies writing at once (without the lock, file_lock.h) cannot
// rename each other's half-written file into place. DataFileError naming the
// file as shownName when any step fails; path is then unchanged and the
// temporary gone.
void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName);

// Removes the temporaries of path that writers killed mid-write left behind
// (path + ".new-XXXXXX", and path + ".new" of earlier versions of the game).
// Only for a writer that holds path's lock: a temporary might otherwise still
// be another copy's write in progress. Links are removed, never followed;
// what cannot be removed is left.
void RemoveLeftoverTemporaries(const std::string& path);

}  // namespace tavrin
