/*
 * Lists the temporaries a data-file write leaves beside its file. FailingWrites makes such writes
 * fail by lowering the file-size limit and ignoring SIGXFSZ, and puts both back when it is
 * destroyed.
 */
#include "support/file_writes.h"

#include <filesystem>

namespace tavrin::test {

std::vector<std::string> TemporariesOf(const std::string& file) {
  const std::filesystem::path path(file);
  const std::string prefix = path.filename().string() + ".new";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    // Matched by prefix, so "rank.txt.new" and any longer name that starts with it both count.
    if (name.starts_with(prefix)) names.push_back(name);
  }
  return names;
}

FailingWrites::FailingWrites() {
  ::getrlimit(RLIMIT_FSIZE, &before_);
  // Past the limit the kernel sends SIGXFSZ, which would end the test.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &signalBefore_);
  rlimit small = before_;
  // Only the soft limit drops to 4 bytes; the hard limit stays, so the destructor may raise the
  // soft limit back to before_.
  small.rlim_cur = 4;
  ::setrlimit(RLIMIT_FSIZE, &small);
}

FailingWrites::~FailingWrites() {
  ::setrlimit(RLIMIT_FSIZE, &before_);
  ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
}

}  // namespace tavrin::test
