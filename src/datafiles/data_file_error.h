#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace tavrin {

// A data file that cannot be read, breaks the limits of its format, or cannot
// be written. The message names the file and the failure.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Reads a whole file as bytes; DataFileError naming the file when it cannot.
std::string ReadWholeFile(const std::string& path, const std::string& shownName);

}  // namespace tavrin
