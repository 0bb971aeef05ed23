#pragma once
#include <stdexcept>

namespace tavrin {

// A data file that cannot be read, breaks the limits of its format, or cannot
// be written. The message names the file and the failure.
class DataFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavrin
