// The command line: what each option asks for, and the programs answering
// --help, --version and a bad option without a display or a sound device.

#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/game_harness.h"
#include "support/program_run.h"

namespace tavrin {
namespace {

using Action = CommandLine::Action;

// Each case lists the arguments and every field ReadCommandLine should fill. A flag read before
// the deciding word stays set: with "--windowed extra" the action is Bad but windowed is still
// true, and with "--windowed --version" the action is Version and windowed is still true.
TEST(ReadCommandLine, EachOptionAndWhatComesOfIt) {
  constexpr auto kFree = RomajiMode::Free;
  constexpr auto kStandard = RomajiMode::Standard;
  // badOption is the word exactly as given, so the empty argument gives an empty badOption.
  // complaint is the message text without any program-name prefix.
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    bool windowed;
    std::optional<RomajiMode> romaji;
    std::string badOption;
    std::string complaint;
  };
  // The mode must be joined to --romaji by '='. "--romaji free" is Bad with badOption "--romaji",
  // and the "free" after it is never read as a mode.
  const Case cases[] = {
      {{}, Action::Play, false, std::nullopt, "", ""},
      {{"--windowed"}, Action::Play, true, std::nullopt, "", ""},
      {{"--help"}, Action::Help, false, std::nullopt, "", ""},
      {{"-h"}, Action::Help, false, std::nullopt, "", ""},
      {{"--version"}, Action::Version, false, std::nullopt, "", ""},
      {{"--windowed", "--version"}, Action::Version, true, std::nullopt, "", ""},
      {{"--help", "--bogus"}, Action::Help, false, std::nullopt, "", ""},  // help answers first
      {{"--bogus"}, Action::Bad, false, std::nullopt, "--bogus", "unknown option '--bogus'"},
      {{"--windowed", "extra"}, Action::Bad, true, std::nullopt, "extra", "unknown option 'extra'"},
      {{"--Windowed"}, Action::Bad, false, std::nullopt, "--Windowed", "unknown option '--Windowed'"},
      {{"--windowed=yes"}, Action::Bad, false, std::nullopt, "--windowed=yes", "unknown option '--windowed=yes'"},
      {{""}, Action::Bad, false, std::nullopt, "", "unknown option ''"},
      // The judgement: the last one given counts.
      {{"--romaji=free"}, Action::Play, false, kFree, "", ""},
      {{"--romaji=standard", "--windowed"}, Action::Play, true, kStandard, "", ""},
      {{"--romaji=free", "--romaji=standard"}, Action::Play, false, kStandard, "", ""},
      {{"--romaji=Free"}, Action::Bad, false, std::nullopt, "--romaji=Free",
       "--romaji takes free or standard, not 'Free'"},
      {{"--romaji="}, Action::Bad, false, std::nullopt, "--romaji=", "--romaji takes free or standard, not ''"},
      {{"--romaji", "free"}, Action::Bad, false, std::nullopt, "--romaji",
       "--romaji needs a mode: --romaji=free or --romaji=standard"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    std::string shown;
    // The arguments are joined, each followed by a space, so that a failing expectation names its
    // case. The case with no arguments shows as nothing.
    for (auto a : c.arguments) shown += std::string(a) + ' ';
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.windowed, c.windowed) << shown;
    EXPECT_EQ(line.romaji, c.romaji) << shown;
    EXPECT_EQ(line.badOption, c.badOption) << shown;
    EXPECT_EQ(line.complaint, c.complaint) << shown;
  }
}

// The folder is kept as text here, trailing slash and spaces included. An empty value and the
// two-word form both leave rankings unset.
TEST(ReadCommandLine, TheRankingsFolder) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::optional<std::string> rankings;
    std::string complaint;
  };
  const Case cases[] = {
      {{"--rankings=/srv/class"}, "/srv/class", ""},
      // As given: a relative folder is made absolute at start.
      {{"--rankings=class room/", "--windowed"}, "class room/", ""},
      {{"--rankings=/a", "--rankings=/b"}, "/b", ""},
      {{"--rankings="}, std::nullopt, "--rankings needs a folder: --rankings=FOLDER"},
      {{"--rankings", "/srv/class"}, std::nullopt, "--rankings needs a folder: --rankings=FOLDER"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    EXPECT_EQ(line.rankings, c.rankings) << c.arguments[0];
    // The expected action follows from the complaint: an empty complaint means Play, any complaint
    // means Bad.
    EXPECT_EQ(line.action, c.complaint.empty() ? Action::Play : Action::Bad) << c.arguments[0];
    EXPECT_EQ(line.complaint, c.complaint) << c.arguments[0];
  }
}

// What the player's progress adds: --drill plays on; --stats prints the
// figures instead of playing, the other options read so that --rankings says
// where they are kept.
TEST(ReadCommandLine, TheDrillAndTheFigures) {
  // Here --stats plays nothing but still yields to --help given first. A bogus word after --stats
  // makes the line Bad. --drill takes no value, so "--drill=on" is Bad.
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    bool drill;
  };
  const Case cases[] = {
      {{}, Action::Play, false},
      {{"--drill"}, Action::Play, true},
      {{"--romaji=free", "--drill", "--windowed"}, Action::Play, true},
      {{"--stats"}, Action::Stats, false},
      {{"--stats", "--rankings=/srv/class"}, Action::Stats, false},
      {{"--stats", "--bogus"}, Action::Bad, false},
      {{"--help", "--stats"}, Action::Help, false},
      {{"--drill=on"}, Action::Bad, false},
  };
  for (const Case& c : cases) {
    const CommandLine line = ReadCommandLine(c.arguments);
    // The case with no arguments has no first word, so it is labelled with an empty string.
    EXPECT_EQ(line.action, c.action) << (c.arguments.empty() ? "" : c.arguments[0]);
    EXPECT_EQ(line.drill, c.drill) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
}

using test::ProgramRun;
using test::RunWithoutDisplay;

// Each run starts the built program without a display and checks its exit status, standard output
// and standard error. Informational answers exit 0 on standard output. A bad option exits 2, and
// everything goes to standard error.
TEST(Programs, AnswerTheCommandLineWithoutADisplay) {
  const ProgramRun version = RunWithoutDisplay(TAVRIN_PROGRAM, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tavrin 1.06 (file version 1.6.0.0)\n");
  EXPECT_EQ(version.err, "");

  // The second edition shares the version numbers, and only the product name differs.
  const ProgramRun oskel = RunWithoutDisplay(OSKEL_PROGRAM, "--version");
  EXPECT_EQ(oskel.out, "Oskel 1.06 (file version 1.6.0.0)\n") << "each edition its own product name";

  const ProgramRun help = RunWithoutDisplay(TAVRIN_PROGRAM, "--help");
  EXPECT_EQ(help.status, 0);
  // The help must equal UsageText exactly. The two searches after it make sure that text mentions
  // the options at all.
  EXPECT_EQ(help.out, UsageText("tavrin"));
  EXPECT_NE(help.out.find("--windowed"), std::string::npos);
  EXPECT_NE(help.out.find("--romaji=free"), std::string::npos);
  EXPECT_EQ(help.err, "");

  const ProgramRun bad = RunWithoutDisplay(TAVRIN_PROGRAM, "--fullscreen");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "") << "the usage goes to standard error";
  // The complaint is prefixed with the program name and ends in a newline, and the full usage
  // follows straight after it.
  EXPECT_EQ(bad.err, "tavrin: unknown option '--fullscreen'\n" + UsageText("tavrin"));

  const ProgramRun badMode = RunWithoutDisplay(TAVRIN_PROGRAM, "--romaji=fast");
  EXPECT_EQ(badMode.status, 2);
  EXPECT_EQ(badMode.err, "tavrin: --romaji takes free or standard, not 'fast'\n" + UsageText("tavrin"));
}

// The settings file is read before the display opens, and what is wrong with
// it is told first; without a display the start-up then fails as ever.
TEST(Programs, TellABadSettingsFileBeforeTheDisplayOpens) {
  test::TempProgramFolder config;
  std::filesystem::create_directories(config.Path() + "/tavrin");
  std::ofstream(config.Path() + "/tavrin/settings.ini") << "romaji = fre\n";
  // No option is given, so the settings file decides the mode and start-up goes on to the missing
  // display.
  const ProgramRun run = RunWithoutDisplay(TAVRIN_PROGRAM, "", "XDG_CONFIG_HOME='" + config.Path() + "'");
  // Only the first line of standard error is compared, because the display failure adds lines
  // after it. If no newline were written, find gives npos, and npos + 1 wraps to 0, so the empty
  // substring fails the check.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
            "tavrin: " + config.Path() + "/tavrin/settings.ini:1: romaji is free or standard, not 'fre'; "
            "playing standard\n");
}

}  // namespace
}  // namespace tavrin
