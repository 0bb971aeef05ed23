#pragma once
// Test support for the writes of data files: what a write left beside its
// file, and a write made to fail.

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

namespace tavrin::test {

// The names beside `file` (a full path) that start with its name and ".new":
// the temporaries its writers make, and any left behind.
std::vector<std::string> TemporariesOf(const std::string& file);

// While it lives, no file of this process can grow past a few bytes: every
// write of a data file fails with EFBIG ("File too large") once the file is
// made, root's included, whatever the folder's permissions.
class FailingWrites {
 public:
  FailingWrites();
  ~FailingWrites();
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

 private:
  rlimit before_{};
  struct sigaction signalBefore_ {};
};

}  // namespace tavrin::test
