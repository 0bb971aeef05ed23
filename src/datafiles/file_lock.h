#pragma once
// An exclusive lock for writing a data file that several copies of the game
// write: two windows on one data folder, the accounts of one machine, a class
// on a network folder. It is the kernel's lock (an open-file-description
// lock) on a lock file of its own beside the data file, FILE.lock, since the
// data file itself is replaced by rename. The kernel lets go of it when its
// holder closes it or dies, however it dies, so a killed copy never leaves a
// folder locked; and it locks across machines on network folders that lock
// at all (NFS). The lock file stays when the lock is let go: removing it
// would let the next two writers lock two different files.

#include <chrono>
#include <string>

namespace tavrin {

// How long a writer waits for another copy's write to end.
inline constexpr std::chrono::milliseconds kFileLockLimit{2000};

// The lock file of a data file: FILE.lock beside it.
std::string LockFileOf(const std::string& file);

class FileLock {
 public:
  // Waits at most `limit` for the lock of `file`, making its lock file when
  // there is none (shared with the folder's group as folder_group.h says).
  // A file system without locks fails at once.
  explicit FileLock(const std::string& file, std::chrono::milliseconds limit = kFileLockLimit);
  // Lets go of the lock.
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock& operator=(FileLock&&) = delete;

  bool Held() const { return fd_ >= 0; }
  // When it is not held, why: one line naming the lock file by its full path.
  const std::string& Failure() const { return failure_; }

 private:
  int fd_ = -1;
  std::string failure_;
};

// The lock for one write of `file`. When it cannot be had within the limit,
// one line on standard error says why and that the file is written without
// it: the write goes ahead, as it always did before copies locked.
FileLock LockForWriting(const std::string& file);

}  // namespace tavrin
