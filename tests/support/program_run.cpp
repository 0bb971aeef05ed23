/*
 * Runs built programs through the shell and collects their exit status and output.
 * RunWithoutDisplay sends standard output and error to files in a scratch folder that is removed
 * when it returns.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/game_harness.h"

namespace tavrin::test {

ProgramRun RunWithoutDisplay(const std::string& program, const std::string& arguments,
                             const std::string& environment) {
  TempProgramFolder scratch;
  const std::string out = scratch.Path() + "/out", err = scratch.Path() + "/err";
  // env -u drops the display variables and the sound device names a path that does not exist. The
  // program path is quoted, but arguments and environment are pasted in as they are, so the shell
  // splits them into words.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa "
                              "AUDIODEV=/nonexistent " + environment + " '" + program + "' " + arguments +
                              " >'" + out + "' 2>'" + err + "'";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  // A program ended by a signal gets status -1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  run.out = slurp(out);
  run.err = slurp(err);
  return run;
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  std::size_t n;
  // Output is read to end of file before pclose, which waits for the command to end.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    if (output) output->append(buffer, n);
  }
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tavrin::test
