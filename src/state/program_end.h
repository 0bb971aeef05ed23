#pragma once
// Ending the program unwinds to Form1 with the exit status: ShutDown and the
// failure dialogs never return to the code that called them. Deliberately not
// a std::exception, so no trap mistakes it for a failure.

namespace tavrin {

struct ProgramEnd {
  int status = 0;
};

}  // namespace tavrin
