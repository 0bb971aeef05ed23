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

// A shell command's exit status (-1 when it did not exit), its standard
// output added to `output` when one is given; what it says on standard error
// shows in the test's log.
int RunCommand(const std::string& command, std::string* output = nullptr);

}  // namespace tavrin::test
