#pragma once
// What the benchmark programs share: clocks and a temp copy of the built
// program folder. Header only; bench/CMakeLists.txt puts the project folder
// on the include path (bench/common/fill_effects.h and x_close.h beside it).

#include <time.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tavrin::bench {

inline double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// CPU time of a clock such as CLOCK_THREAD_CPUTIME_ID, in milliseconds.
inline double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median; `none` when there are no samples.
inline double Median(std::vector<double> v, double none = 0) {
  if (v.empty()) return none;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A temp copy of a program folder, removed again with the object. Given a
// ranking file (the shipped, empty one, say), the copy plays with it.
class ProgramCopy {
 public:
  ProgramCopy(const std::string& prefix, const std::string& programFolder, const std::string& ranking = "") {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::copy(programFolder, path_, fs::copy_options::recursive);
    if (!ranking.empty()) fs::copy_file(ranking, path_ + "/data/rank.txt", fs::copy_options::overwrite_existing);
  }
  ~ProgramCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tavrin::bench
