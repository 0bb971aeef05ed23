/*
 * Reads or writes a whole file in binary mode, so CR LF ends and CP932 bytes pass unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace tavrin::test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream flushes and closes at the end of this statement.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tavrin::test
