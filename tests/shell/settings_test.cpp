// The player's settings file: where it is, what it may say, what is reported
// about it, and how it meets the command line.

#include "shell/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/game_harness.h"

namespace tavrin {
namespace {

TEST(SettingsText, WhatAFileMaySayAndWhatIsReported) {
  struct Case {
    const char* text;
    RomajiMode romaji;
    std::vector<std::string> complaints;
  };
  const Case cases[] = {
      {"", RomajiMode::Standard, {}},
      {"romaji=free\n", RomajiMode::Free, {}},
      {"romaji=standard", RomajiMode::Standard, {}},
      // As people write ini files: spaces, case, CR LF, a byte order mark,
      // comments and a section header.
      {"\xEF\xBB\xBF# mine\r\n; also a comment\r\n[tavrin]\r\n  Romaji = Free  \r\n", RomajiMode::Free, {}},
      {"\tromaji\t=\tfree\t\n\n", RomajiMode::Free, {}},
      // The last word counts.
      {"romaji=free\nromaji=standard\n", RomajiMode::Standard, {}},
      // A bad value is the default, whatever came before.
      {"romaji=free\nromaji=fre\n", RomajiMode::Standard,
       {"settings.ini:2: romaji is free or standard, not 'fre'; playing standard"}},
      {"romaji =\n", RomajiMode::Standard, {"settings.ini:1: romaji is free or standard, not ''; playing standard"}},
      {"romaji=free # and more\n", RomajiMode::Standard,
       {"settings.ini:1: romaji is free or standard, not 'free # and more'; playing standard"}},
      // Other lines are reported and leave the rest alone.
      {"volume=3\nromaji=free\nfree\n", RomajiMode::Free,
       {"settings.ini:1: unknown setting 'volume', ignored", "settings.ini:3: not a setting (key = value), ignored"}},
  };
  for (const Case& c : cases) {
    const Settings s = ReadSettingsText(c.text, "settings.ini", "tavrin");
    EXPECT_EQ(s.romaji, c.romaji) << c.text;
    EXPECT_EQ(s.complaints, c.complaints) << c.text;
  }
}

TEST(SettingsText, TheDrillIsOnOrOff) {
  struct Case {
    const char* text;
    bool drill;
    std::vector<std::string> complaints;
  };
  const Case cases[] = {
      {"", false, {}},
      {"drill=on\n", true, {}},
      {"Drill = ON\r\nromaji=free\r\n", true, {}},
      {"drill=on\ndrill=off\n", false, {}},
      {"drill=yes\n", false, {"settings.ini:1: drill is on or off, not 'yes'; no drill"}},
  };
  for (const Case& c : cases) {
    const Settings s = ReadSettingsText(c.text, "settings.ini", "tavrin");
    EXPECT_EQ(s.drill, c.drill) << c.text;
    EXPECT_EQ(s.complaints, c.complaints) << c.text;
  }
}

// One file for both editions: a section gives its lines to one edition, and
// a shared rankings folder is taken only from the edition's own section, so
// the two editions' rankings never meet by accident.
TEST(SettingsText, SectionsGiveLinesToOneEdition) {
  struct Case {
    const char* text;
    const char* edition;
    RomajiMode romaji;
    std::optional<std::string> rankings;
    std::vector<std::string> complaints;
  };
  const char* kBoth =
      "romaji=free\n"
      "[Tavrin]\n"
      "rankings = /srv/class/tavrin\n"
      "[oskel]\n"
      "romaji=standard\n"
      "rankings=/srv/class/oskel\n";
  const Case cases[] = {
      {kBoth, "tavrin", RomajiMode::Free, "/srv/class/tavrin", {}},
      {kBoth, "oskel", RomajiMode::Standard, "/srv/class/oskel", {}},
      // Another edition's lines are not read, bad ones included.
      {"[oskel]\nromaji=fre\nrankings=here\n", "tavrin", RomajiMode::Standard, std::nullopt, {}},
      {"rankings=/srv/class\n", "tavrin", RomajiMode::Standard, std::nullopt,
       {"settings.ini:1: rankings belongs under [tavrin] or [oskel], so that the two editions never share a "
        "ranking by accident; ignored"}},
      {"[tavrin]\nrankings=class\nrankings=\n", "tavrin", RomajiMode::Standard, std::nullopt,
       {"settings.ini:2: rankings takes a folder's absolute path, not 'class'; ignored",
        "settings.ini:3: rankings takes a folder's absolute path, not ''; ignored"}},
      {"[general]\nromaji=free\n[tavrin]\nromaji=free\n", "tavrin", RomajiMode::Free, std::nullopt,
       {"settings.ini:1: unknown section '[general]' (there are [tavrin] and [oskel]); the lines below it are "
        "ignored"}},
      {"[general]\nromaji=free\n", "oskel", RomajiMode::Standard, std::nullopt,
       {"settings.ini:1: unknown section '[general]' (there are [tavrin] and [oskel]); the lines below it are "
        "ignored"}},
  };
  for (const Case& c : cases) {
    const Settings s = ReadSettingsText(c.text, "settings.ini", c.edition);
    EXPECT_EQ(s.romaji, c.romaji) << c.edition << ": " << c.text;
    EXPECT_EQ(s.rankings, c.rankings) << c.edition << ": " << c.text;
    EXPECT_EQ(s.complaints, c.complaints) << c.edition << ": " << c.text;
  }
}

class SettingsOnDisk : public ::testing::Test {
 protected:
  test::TempProgramFolder home;  // its own folder stands for XDG_CONFIG_HOME
  std::string Config() const { return home.Path() + "/config"; }
  std::string File() const { return Config() + "/tavrin/settings.ini"; }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(Config() + "/tavrin");
    std::ofstream(File(), std::ios::binary) << text;
  }
  Settings ChooseFor(const CommandLine& line) const {
    const std::string config = Config();
    return ChooseSettings(line, "tavrin", [&config](const char* name) -> const char* {
      return std::string_view(name) == "XDG_CONFIG_HOME" ? config.c_str() : "/nonexistent";
    });
  }
  // The mode chosen, and what is to be told on standard error.
  std::pair<RomajiMode, std::string> Choose(std::optional<RomajiMode> fromCommandLine) const {
    CommandLine line;
    line.romaji = fromCommandLine;
    const Settings s = ChooseFor(line);
    std::string told;
    for (const std::string& complaint : s.complaints) told += complaint + "\n";
    return {s.romaji, told};
  }
};

TEST_F(SettingsOnDisk, NoFileIsTheDefaultSilently) {
  EXPECT_EQ(Choose(std::nullopt), std::make_pair(RomajiMode::Standard, std::string()));
  EXPECT_EQ(Choose(RomajiMode::Free), std::make_pair(RomajiMode::Free, std::string()));
}

TEST_F(SettingsOnDisk, TheFileChoosesAndTheCommandLineWins) {
  Write("romaji=free\n");
  EXPECT_EQ(Choose(std::nullopt), std::make_pair(RomajiMode::Free, std::string()));
  EXPECT_EQ(Choose(RomajiMode::Standard), std::make_pair(RomajiMode::Standard, std::string()));
  // The file is not read at all then, so its faults are not reported.
  Write("romaji=fre\n");
  EXPECT_EQ(Choose(RomajiMode::Free), std::make_pair(RomajiMode::Free, std::string()));
  EXPECT_EQ(Choose(std::nullopt),
            std::make_pair(RomajiMode::Standard,
                           File() + ":1: romaji is free or standard, not 'fre'; playing standard\n"));
}

TEST_F(SettingsOnDisk, TheCommandLineWinsForTheRankingsToo) {
  Write("[tavrin]\nrankings=/srv/class\nromaji=free\n");
  CommandLine line;
  Settings s = ChooseFor(line);
  EXPECT_EQ(s.rankings, "/srv/class");
  line.rankings = "shared";
  s = ChooseFor(line);
  EXPECT_EQ(s.rankings, "shared");
  EXPECT_EQ(s.romaji, RomajiMode::Free) << "what the command line leaves open still comes from the file";
  // A bad rankings line the command line overrides is not reported.
  Write("[tavrin]\nrankings=relative\n");
  line.rankings = "/srv/other";
  s = ChooseFor(line);
  EXPECT_EQ(s.rankings, "/srv/other");
  EXPECT_TRUE(s.complaints.empty()) << s.complaints.front();
}

// Each setting is decided on its own: a mode on the command line leaves the
// file's drill standing, and --drill drills whatever the file says.
TEST_F(SettingsOnDisk, TheDrillComesFromEitherPlace) {
  Write("drill=on\n");
  CommandLine line;
  line.romaji = RomajiMode::Free;
  EXPECT_TRUE(ChooseFor(line).drill);
  Write("drill=off\n");
  EXPECT_FALSE(ChooseFor(line).drill);
  line.drill = true;
  EXPECT_TRUE(ChooseFor(line).drill);
}

TEST_F(SettingsOnDisk, AFileThatCannotBeReadIsReportedAndTheDefaultsUsed) {
  std::filesystem::create_directories(File());  // a folder in its place
  const auto [mode, err] = Choose(std::nullopt);
  EXPECT_EQ(mode, RomajiMode::Standard);
  EXPECT_EQ(err, File() + ": not a regular file; playing with the default settings\n");
}

}  // namespace
}  // namespace tavrin
