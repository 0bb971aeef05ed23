#include "datafiles/history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "datafiles/file_lock.h"
#include "datafiles/folder_group.h"
#include "datafiles/history_line.h"
#include "device/stderr_line.h"

namespace tavrin {

namespace {

constexpr std::size_t kChunk = 256 * 1024;

std::string Failure(const std::string& file, const char* what) {
  return file + ": " + what + ": " + std::strerror(errno);
}

// A file descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes it now; false when closing failed (errno tells).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadAt(int fd, char* into, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the file shrank under us
      return false;
    }
    into += n;
    size -= static_cast<std::size_t>(n);
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Takes a history's bytes from the end backwards, a chunk at a time, and reads
// its whole lines newest first until it has enough good records.
class TailScan {
 public:
  TailScan(std::size_t most, const std::string& shownName, std::uint64_t end)
      : most_(most), shown_(shownName), pos_(end) {}

  bool Done() const { return newestFirst_.size() >= most_; }
  std::uint64_t Position() const { return pos_; }

  // The bytes just before those taken so far; `atStart` when they begin the
  // file, so that its first line is whole.
  void Take(std::string_view chunk, bool atStart) {
    unhandled_.insert(0, chunk);
    pos_ -= chunk.size();
    std::string_view u = unhandled_;
    // The last line of the file without its line feed: torn, or another
    // program's record without one; it is read like the others.
    if (!tookLast_) {
      tookLast_ = true;
      const std::size_t nl = u.rfind('\n');
      const std::size_t from = nl == std::string_view::npos ? 0 : nl + 1;
      if (from < u.size() && (from > 0 || atStart)) {
        Line(u.substr(from), pos_ + from);
        u = u.substr(0, from);
      } else if (from == 0 && !atStart) {
        // No line feed yet: the whole chunk is part of that last line.
        tookLast_ = false;
        return;
      }
    }
    // u now ends with a line feed, or is empty.
    while (!u.empty() && !Done()) {
      const std::size_t nl = u.size() > 1 ? u.rfind('\n', u.size() - 2) : std::string_view::npos;
      if (nl == std::string_view::npos) {
        if (!atStart) break;  // the line goes on before these bytes
        Line(u.substr(0, u.size() - 1), pos_);
        u = {};
      } else {
        Line(u.substr(nl + 1, u.size() - nl - 2), pos_ + nl + 1);
        u = u.substr(0, nl + 1);
      }
    }
    unhandled_.resize(u.size());
  }

  HistoryReading Result() {
    HistoryReading reading;
    reading.records.assign(std::make_move_iterator(newestFirst_.rbegin()),
                           std::make_move_iterator(newestFirst_.rend()));
    reading.complaints.assign(complaintsNewestFirst_.rbegin(), complaintsNewestFirst_.rend());
    return reading;
  }

 private:
  void Line(std::string_view line, std::uint64_t at) {
    HistoryLineReading reading = ReadHistoryLine(line);
    switch (reading.kind) {
      case HistoryLineReading::Kind::Good: newestFirst_.push_back(std::move(reading.record)); break;
      case HistoryLineReading::Kind::Blank: break;
      case HistoryLineReading::Kind::Damaged:
      case HistoryLineReading::Kind::Unknown:
        complaintsNewestFirst_.push_back(shown_ + ": the record at byte " + std::to_string(at) + " is skipped: " +
                                         reading.why);
        break;
    }
  }

  std::size_t most_;
  const std::string& shown_;
  std::uint64_t pos_;
  bool tookLast_ = false;
  std::string unhandled_;  // bytes from pos_ on that hold no whole line yet
  std::vector<GameRecord> newestFirst_;
  std::vector<std::string> complaintsNewestFirst_;
};

}  // namespace

std::string HistoryFileOf(const GameState& g) { return g.RankingPath + kHistoryFile; }

namespace {

// The history opened for appending; made when missing, and then shared with
// the folder's group as the rankings beside it are (folder_group.h).
int OpenForAppending(const std::string& file) {
  constexpr int kFlags = O_RDWR | O_APPEND | O_CLOEXEC;
  const int made = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0644);
  if (made >= 0) {
    ShareWithFolderGroup(made, file);
    return made;
  }
  return errno == EEXIST ? ::open(file.c_str(), kFlags) : -1;
}

}  // namespace

std::string AppendHistoryLine(const std::string& file, std::string_view line) {
  // Under the same kind of lock as the rankings: on a network folder an
  // O_APPEND write alone does not keep two copies' lines apart. Without the
  // lock the game is written all the same, as the rankings are.
  const FileLock lock(file);
  Descriptor fd(OpenForAppending(file));
  if (fd.get() < 0) return Failure(file, "cannot open the history");
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) return Failure(file, "cannot look at the history");
  std::string bytes;
  if (info.st_size > 0) {
    char last = '\n';
    if (!ReadAt(fd.get(), &last, 1, static_cast<std::uint64_t>(info.st_size) - 1)) {
      return Failure(file, "cannot read the end of the history");
    }
    if (last != '\n') bytes += '\n';
  }
  bytes += line;
  ssize_t written;
  do {
    written = ::write(fd.get(), bytes.data(), bytes.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return Failure(file, "cannot write the game to the history");
  if (static_cast<std::size_t>(written) != bytes.size()) {
    errno = ENOSPC;
    return Failure(file, "the game was written only in part to the history");
  }
  if (::fdatasync(fd.get()) != 0) return Failure(file, "cannot flush the history to disk");
  if (!fd.Close()) return Failure(file, "cannot close the history");
  if (!lock.Held()) WriteStderrLine(lock.Failure() + "; the game was written to " + file + " without it");
  return {};
}

HistoryReading HistoryTailOf(std::string_view bytes, std::size_t most, const std::string& shownName,
                             std::uint64_t offset) {
  TailScan scan(most, shownName, offset + bytes.size());
  scan.Take(bytes, offset == 0);
  return scan.Result();
}

HistoryReading ReadHistoryTail(const std::string& file, std::size_t most) {
  HistoryReading failed;
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno != ENOENT) failed.complaints.push_back(Failure(file, "cannot open the history"));
    return failed;
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0) {
    failed.complaints.push_back(Failure(file, "cannot look at the history"));
    return failed;
  }
  if (!S_ISREG(info.st_mode)) {
    failed.complaints.push_back(file + ": the history is not a regular file");
    return failed;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  TailScan scan(most, file, size);
  std::string chunk;
  while (scan.Position() > 0 && !scan.Done() && size - scan.Position() < kMaxTailBytes) {
    const std::uint64_t at = scan.Position() - std::min<std::uint64_t>(kChunk, scan.Position());
    chunk.resize(static_cast<std::size_t>(scan.Position() - at));
    if (!ReadAt(fd.get(), chunk.data(), chunk.size(), at)) {
      HistoryReading reading = scan.Result();
      reading.complaints.push_back(Failure(file, "cannot read the history"));
      return reading;
    }
    scan.Take(chunk, at == 0);
  }
  return scan.Result();
}

bool ForEachHistoryRecord(const std::string& file, const std::function<void(GameRecord&&)>& take,
                          const std::function<void(const std::string&)>& complain) {
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return true;
    complain(Failure(file, "cannot open the history"));
    return false;
  }
  struct stat info;
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    complain(file + ": the history is not a regular file");
    return false;
  }
  std::string line;
  bool tooLong = false;
  std::uint64_t number = 1;
  auto finish = [&] {
    if (tooLong) {
      complain(file + ":" + std::to_string(number) + ": the line is skipped: longer than any record");
    } else {
      HistoryLineReading reading = ReadHistoryLine(line);
      if (reading.kind == HistoryLineReading::Kind::Good) {
        take(std::move(reading.record));
      } else if (reading.kind != HistoryLineReading::Kind::Blank) {
        complain(file + ":" + std::to_string(number) + ": the record is skipped: " + reading.why);
      }
    }
    line.clear();
    tooLong = false;
    ++number;
  };
  std::string chunk(kChunk, '\0');
  while (true) {
    ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      complain(Failure(file, "cannot read the history"));
      return false;
    }
    if (n == 0) break;
    std::string_view got(chunk.data(), static_cast<std::size_t>(n));
    while (!got.empty()) {
      const std::size_t nl = got.find('\n');
      const std::string_view part = got.substr(0, nl);
      if (!tooLong) {
        if (line.size() + part.size() > kMaxHistoryLine) {
          tooLong = true;
          line.clear();
        } else {
          line += part;
        }
      }
      if (nl == std::string_view::npos) break;
      finish();
      got.remove_prefix(nl + 1);
    }
  }
  if (!line.empty() || tooLong) finish();
  return true;
}

}  // namespace tavrin
