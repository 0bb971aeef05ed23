/*
 * Reads one data file whole into memory and refuses anything that is not a regular file or that
 * grows past kMaxDataFileBytes; both public entry points share one reader and differ only in
 * whether a missing file is an error.
 */
#include "datafiles/read_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "datafiles/data_file_error.h"

namespace tavrin {

namespace {

std::optional<std::string> Read(const std::string& path, const std::string& shownName, bool mayBeMissing) {
  // Non-blocking, so a pipe in the file's place cannot hang the start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // open follows links, so a dangling link also gives ENOENT and counts as missing.
    if (errno == ENOENT && mayBeMissing) return std::nullopt;
    throw DataFileError(shownName + ": cannot open (" + std::strerror(errno) + ")");
  }
  struct stat info;
  // Checked on the open descriptor, so the test applies to the very file that is then read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw DataFileError(shownName + ": not a regular file");
  }
  std::string bytes;
  char buffer[65536];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      throw DataFileError(shownName + ": cannot read (" + std::strerror(error) + ")");
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    // No bank or ranking file comes near this; a bigger one is not ours.
    if (bytes.size() > kMaxDataFileBytes) {
      ::close(fd);
      throw DataFileError(shownName + ": the file is larger than 16 MiB");
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, const std::string& shownName) {
  return *Read(path, shownName, false);
}

std::optional<std::string> ReadWholeFileIfThere(const std::string& path, const std::string& shownName) {
  return Read(path, shownName, true);
}

}  // namespace tavrin
