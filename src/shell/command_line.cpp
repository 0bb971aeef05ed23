#include "shell/command_line.h"

namespace tavrin {

CommandLine ReadCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  for (std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (argument == "--version") {
      line.action = CommandLine::Action::Version;
    } else if (argument == "--windowed") {
      line.windowed = true;
    } else {
      line.action = CommandLine::Action::Bad;
      line.badOption = argument;
      return line;
    }
    // The first request for help or the version answers; what follows is not read.
    if (line.action != CommandLine::Action::Play) return line;
  }
  return line;
}

std::string UsageText(std::string_view program) {
  std::string text = "Usage: ";
  text += program;
  text +=
      " [--windowed]\n"
      "A typing trainer: type the romaji of Japanese sentences.\n"
      "\n"
      "  --windowed  start in a window instead of full screen\n"
      "  --help      show this help and exit\n"
      "  --version   show the version and exit\n"
      "\n"
      "While playing, Alt+Enter or F11 switches between full screen and a window.\n";
  return text;
}

std::string VersionText(std::string_view productName, std::string_view version,
                        std::string_view fileVersion) {
  std::string text(productName);
  text += ' ';
  text += version;
  text += " (file version ";
  text += fileVersion;
  text += ")\n";
  return text;
}

}  // namespace tavrin
