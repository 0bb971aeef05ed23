// The program of one edition. TAVRIN_PRODUCT_NAME, TAVRIN_DESCRIPTION, the
// versions, the edition's folder name (TAVRIN_EDITION) and where its data is
// installed, relative to the program (TAVRIN_INSTALLED_DATA), come from the
// build; the rest is the same code for both editions.

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/player_folders.h"
#include "device/sdl/sdl_device.h"
#include "device/stderr_line.h"
#include "shell/command_line.h"
#include "shell/form1.h"
#include "shell/settings.h"
#include "shell/stats_text.h"

namespace {

// Readable in the binary with `strings`, as the version record of the edition.
[[gnu::used]] const char kVersionRecord[] =
    "ProductName=" TAVRIN_PRODUCT_NAME "\n"
    "FileDescription=" TAVRIN_DESCRIPTION "\n"
    "ProductVersion=" TAVRIN_PRODUCT_VERSION "\n"
    "FileVersion=" TAVRIN_FILE_VERSION "\n";

// The folder the program itself lies in, from /proc/self/exe; never the
// working directory.
std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string exe(path, static_cast<std::size_t>(n));
  auto slash = exe.find_last_of('/');
  return slash == 0 ? "/" : exe.substr(0, slash);
}

// The player's own folder for this edition, for when the data folder is not
// theirs to write.
std::string PlayersFolder() {
  const std::string folder = tavrin::PlayerFolder(tavrin::XdgBase::Data);
  return folder.empty() ? folder : folder + TAVRIN_EDITION "/";
}

// The places of this edition's files, a shared rankings folder among them
// when the settings name one.
tavrin::Places ProgramPlaces(const tavrin::Settings& settings) {
  return tavrin::Places{.programFolder = ProgramFolder(),
                        .installedData = TAVRIN_INSTALLED_DATA,
                        .playerFolder = PlayersFolder(),
                        .rankingsFolder = settings.rankings ? tavrin::RankingsFolderNamed(*settings.rankings) : ""};
}

// --stats: the history the game keeps, where the game with these settings
// keeps it, as text, without a display or sound.
int PrintStats(const tavrin::Settings& settings) {
  const std::optional<std::string> text =
      tavrin::StatsText(tavrin::HistoryFileFor(ProgramPlaces(settings)),
                        [](const std::string& complaint) { tavrin::WriteStderrLine(complaint); });
  if (!text) return 1;
  std::fputs(text->c_str(), stdout);
  return 0;
}

std::string_view ProgramName(const char* argv0) {
  std::string_view name = argv0 && *argv0 ? argv0 : "tavrin";
  auto slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  (void)kVersionRecord;
  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  const tavrin::CommandLine line = tavrin::ReadCommandLine(arguments);
  switch (line.action) {
    case tavrin::CommandLine::Action::Help:
      std::fputs(tavrin::UsageText(ProgramName(argv[0])).c_str(), stdout);
      return 0;
    case tavrin::CommandLine::Action::Version:
      std::fputs(tavrin::VersionText(TAVRIN_PRODUCT_NAME, TAVRIN_PRODUCT_VERSION, TAVRIN_FILE_VERSION).c_str(),
                 stdout);
      return 0;
    case tavrin::CommandLine::Action::Bad:
      tavrin::WriteStderrLine(line.complaint);
      std::fputs(tavrin::UsageText(ProgramName(argv[0])).c_str(), stderr);
      return 2;
    case tavrin::CommandLine::Action::Stats:
    case tavrin::CommandLine::Action::Play:
      break;
  }
  const tavrin::Settings settings = tavrin::ChooseSettings(line, TAVRIN_EDITION);
  for (const std::string& complaint : settings.complaints) tavrin::WriteStderrLine(complaint);
  if (line.action == tavrin::CommandLine::Action::Stats) return PrintStats(settings);
  try {
    auto device = tavrin::MakeSdlDevice({.startWindowed = line.windowed});
    tavrin::Form1 form(*device, ProgramPlaces(settings), settings.romaji);
    form.SetProgress({.edition = TAVRIN_PRODUCT_NAME, .drill = settings.drill});
    return form.Run();
  } catch (const std::exception& e) {
    tavrin::WriteStderrLine(e.what());
    return 1;
  }
}
