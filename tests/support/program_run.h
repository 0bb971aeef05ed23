#pragma once
// Running a built program as a player would from a shell, to see what it
// answers without a window.

#include <string>

namespace tavrin::test {

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs a built program with no display to open and no sound device to use:
// a program that tried either would fail instead of answering. `environment`
// is put before the program as NAME=value words.
ProgramRun RunWithoutDisplay(const std::string& program, const std::string& arguments,
                             const std::string& environment = "");

}  // namespace tavrin::test
