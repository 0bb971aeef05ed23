#pragma once
// Reading a data file whole, as bytes, within the limit every data file keeps.

#include <cstddef>
#include <optional>
#include <string>

namespace tavrin {

inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// The bytes of the regular file at path; DataFileError naming the file as
// shownName when it cannot be opened or read, is no regular file, or is
// larger than kMaxDataFileBytes.
std::string ReadWholeFile(const std::string& path, const std::string& shownName);

// The same, for a file that may not be there yet: nothing when path names no
// file (a dangling link included); every other failure as ReadWholeFile.
std::optional<std::string> ReadWholeFileIfThere(const std::string& path, const std::string& shownName);

}  // namespace tavrin
