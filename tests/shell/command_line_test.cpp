// The command line: what each option asks for, and the programs answering
// --help, --version and a bad option without a display or a sound device.

#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/game_harness.h"

namespace tavrin {
namespace {

using Action = CommandLine::Action;

TEST(ReadCommandLine, EachOptionAndWhatComesOfIt) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    bool windowed;
    std::string badOption;
  };
  const Case cases[] = {
      {{}, Action::Play, false, ""},
      {{"--windowed"}, Action::Play, true, ""},
      {{"--help"}, Action::Help, false, ""},
      {{"-h"}, Action::Help, false, ""},
      {{"--version"}, Action::Version, false, ""},
      {{"--windowed", "--version"}, Action::Version, true, ""},
      {{"--help", "--bogus"}, Action::Help, false, ""},  // help answers first
      {{"--bogus"}, Action::Bad, false, "--bogus"},
      {{"--windowed", "extra"}, Action::Bad, true, "extra"},
      {{"--Windowed"}, Action::Bad, false, "--Windowed"},
      {{"--windowed=yes"}, Action::Bad, false, "--windowed=yes"},
      {{""}, Action::Bad, false, ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    std::string shown;
    for (auto a : c.arguments) shown += std::string(a) + ' ';
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.windowed, c.windowed) << shown;
    EXPECT_EQ(line.badOption, c.badOption) << shown;
  }
}

struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// Runs a built program with no display to open and no sound device to use:
// a program that tried either would fail instead of answering.
ProgramRun RunWithoutDisplay(const std::string& program, const std::string& arguments) {
  test::TempProgramFolder scratch;
  const std::string out = scratch.Path() + "/out", err = scratch.Path() + "/err";
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=alsa "
                              "AUDIODEV=/nonexistent '" + program + "' " + arguments + " >'" + out + "' 2>'" +
                              err + "'";
  ProgramRun run;
  const int raw = std::system(command.c_str());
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

TEST(Programs, AnswerTheCommandLineWithoutADisplay) {
  const ProgramRun version = RunWithoutDisplay(TAVRIN_PROGRAM, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tavrin 1.06 (file version 1.6.0.0)\n");
  EXPECT_EQ(version.err, "");

  const ProgramRun oskel = RunWithoutDisplay(OSKEL_PROGRAM, "--version");
  EXPECT_EQ(oskel.out, "Oskel 1.06 (file version 1.6.0.0)\n") << "each edition its own product name";

  const ProgramRun help = RunWithoutDisplay(TAVRIN_PROGRAM, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, UsageText("tavrin"));
  EXPECT_NE(help.out.find("--windowed"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const ProgramRun bad = RunWithoutDisplay(TAVRIN_PROGRAM, "--fullscreen");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "") << "the usage goes to standard error";
  EXPECT_EQ(bad.err, "tavrin: unknown option '--fullscreen'\n" + UsageText("tavrin"));
}

}  // namespace
}  // namespace tavrin
