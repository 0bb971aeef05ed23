#include "datafiles/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/data_file_error.h"

namespace tavrin {

namespace {

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes, const std::string& shownName) {
  const std::string temporary = path + ".new";
  bool created = false;
  auto fail = [&](const char* what, int error) {
    if (created) ::unlink(temporary.c_str());
    throw DataFileError(shownName + ": cannot " + what + " (" + std::strerror(error) +
                        "); the file keeps what it held before");
  };

  // Whatever stands at the temporary name (the leftover of a killed run, or a
  // link planted there) is removed, not opened: a link is never followed and
  // the file behind it never truncated. O_EXCL then refuses anything that
  // appears there in between.
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) fail("create the new file", errno);
  created = true;

  struct stat old;
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 0777) != 0) {
    int error = errno;
    ::close(fd);
    fail("give the new file the old one's permissions", error);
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
  if (::fsync(fd) != 0) {
    int error = errno;
    ::close(fd);
    fail("flush to disk", error);
  }
  if (::close(fd) != 0) fail("close", errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail("replace the old file", errno);
  // Makes the rename itself durable.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace tavrin
