/*
 * Replaces a data file in one step: a sibling temporary with a fresh name is written, flushed and
 * renamed over the target. Temporaries that interrupted writers left behind are cleared as well.
 * The writer's names and the cleanup's matching use the same mark and letter set, so IsTemporaryOf
 * recognises exactly the names RandomLetters can produce, plus the bare ".new" suffix.
 */
#include "datafiles/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "datafiles/data_file_error.h"
#include "datafiles/folder_group.h"

namespace tavrin {

namespace {

constexpr std::string_view kTemporaryMark = ".new-";
constexpr std::string_view kOldTemporaryMark = ".new";
constexpr std::size_t kRandomLetters = 6;
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "rank.txt" gives ".", "/rank.txt" gives "/", "a/b/rank.txt" gives "a/b"; the result is opened
  // later to flush the rename.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// With no slash, npos + 1 wraps to 0 and the whole path is the name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string RandomLetters() {
  unsigned char bytes[kRandomLetters];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Without the kernel's numbers, the clock and the process still differ
    // between writers; O_EXCL refuses a name already taken either way.
    auto mix = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<unsigned long long>(::getpid()) << 40);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix * 6364136223846793005ULL + 1442695040888963407ULL;
      b ^= static_cast<unsigned char>(mix >> 56);
    }
  }
  std::string letters;
  // Each byte picks one of the letters and digits of kLetters by remainder.
  for (unsigned char b : bytes) letters += kLetters[b % kLetters.size()];
  return letters;
}

bool IsTemporaryOf(std::string_view entry, std::string_view name) {
  if (!entry.starts_with(name)) return false;
  entry.remove_prefix(name.size());
  if (entry == kOldTemporaryMark) return true;
  if (!entry.starts_with(kTemporaryMark)) return false;
  entry.remove_prefix(kTemporaryMark.size());
  // "rank.txt.new-Ab3xYz" matches; "rank.txt.new-Ab3", or a suffix holding any character outside
  // kLetters, does not.
  return entry.size() == kRandomLetters && entry.find_first_not_of(kLetters) == std::string_view::npos;
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName) {
  std::string temporary;
  bool created = false;
  // Removes the temporary only once it exists, then throws, so every failure after creation leaves
  // no temporary behind.
  auto fail = [&](const char* what, int error) {
    if (created) ::unlink(temporary.c_str());
    throw DataFileError(shownName + ": cannot " + what + " (" + std::strerror(error) +
                        "); the file keeps what it held before");
  };

  // A fresh name each time: O_EXCL refuses whatever stands there already (a
  // link is never followed, a file never truncated), and another name is
  // tried.
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = path + std::string(kTemporaryMark) + RandomLetters();
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name collision is worth another try; any other error ends the loop with errno still
    // set for the message below.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail("create the new file", errno);
  created = true;

  struct stat old;
  // Only when a file already stands at path; the mask keeps its nine permission bits and drops the
  // file type and special bits.
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 0777) != 0) {
    int error = errno;
    ::close(fd);
    fail("give the new file the old one's permissions", error);
  }
  if (!ShareWithFolderGroup(fd, temporary)) {
    int error = errno;
    ::close(fd);
    fail("share the new file with the folder's group", error);
  }
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      fail("write", error);
    }
    written += static_cast<std::size_t>(n);
  }
  // The bytes must be on disk before the rename makes them the file, or a crash could leave path
  // naming an empty or partial file.
  if (::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    fail("flush to disk", error);
  }
  if (::close(fd) != 0) fail("close", errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail("replace the old file", errno);
  // Makes the rename itself durable.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure to open or flush the folder is ignored, because the file is already replaced by then.
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

void RemoveLeftoverTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = NameOf(path);
  DIR* entries = ::opendir(folder.c_str());
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries)) {
    // Failures are skipped, so one entry that cannot be removed does not stop the rest.
    if (IsTemporaryOf(entry->d_name, name)) ::unlinkat(::dirfd(entries), entry->d_name, 0);
  }
  ::closedir(entries);
}

}  // namespace tavrin
