#pragma once
// A file's bytes read or written whole, for tests that lay out or look at
// files by their full path.

#include <string>

namespace tavrin::test {

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);
// Replaces the file's bytes with these.
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace tavrin::test
