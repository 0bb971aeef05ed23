#include "device/stderr_line.h"

#include <cstdio>
#include <string>

namespace tavrin {

void WriteStderrLine(std::string_view message) {
  std::string line(kStderrPrefix);
  line += message;
  line += '\n';
  // One write, so a line is never split by another thread's output.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace tavrin
