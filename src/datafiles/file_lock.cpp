#include "datafiles/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "datafiles/folder_group.h"
#include "device/stderr_line.h"

namespace tavrin {

namespace {

// The lock file, made when missing; never a link followed. -1 with errno set
// when it cannot be opened for writing (which the kernel's write lock needs).
int OpenLockFile(const std::string& path) {
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_CLOEXEC;
  // Twice: a file removed between the two opens is made on the second pass.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int made = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
    if (made >= 0) {
      ShareWithFolderGroup(made, path);
      return made;
    }
    if (errno != EEXIST) return -1;
    const int there = ::open(path.c_str(), kFlags);
    if (there >= 0 || errno != ENOENT) return there;
  }
  return -1;
}

std::string Seconds(std::chrono::milliseconds span) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", static_cast<double>(span.count()) / 1000);
  return text;
}

}  // namespace

std::string LockFileOf(const std::string& file) { return file + ".lock"; }

FileLock::FileLock(const std::string& file, std::chrono::milliseconds limit) {
  const std::string path = LockFileOf(file);
  const int fd = OpenLockFile(path);
  if (fd < 0) {
    failure_ = path + ": cannot open the lock file (" + std::strerror(errno) + ")";
    return;
  }
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;  // from the start to the end of the file and beyond
  // Polled rather than waited for, so the wait has a limit without a signal.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::chrono::milliseconds pause{1};
  while (::fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EAGAIN && error != EACCES) {
      // ENOLCK (a network folder without locks), EINVAL (a file system or a
      // kernel without this kind of lock) ...: waiting would not help.
      failure_ = path + ": cannot lock (" + std::strerror(error) + ")";
      ::close(fd);
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      failure_ = path + ": another copy has held the lock for more than " + Seconds(limit);
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds{16});
  }
  fd_ = fd;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), failure_(std::move(other.failure_)) {
  other.fd_ = -1;
}

FileLock LockForWriting(const std::string& file) {
  FileLock lock(file);
  if (!lock.Held()) WriteStderrLine(lock.Failure() + "; writing " + file + " without it");
  return lock;
}

}  // namespace tavrin
