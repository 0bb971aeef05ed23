/*
 * Reads the program's arguments into a CommandLine and builds the texts that --help and --version
 * print. ReadCommandLine takes the arguments left to right. A flag or setting only fills its
 * field, and a later --romaji or --rankings replaces an earlier one. The first argument it cannot
 * use ends the reading at once with action Bad, the offending argument and a message. --help and
 * --version also end the reading when met, while --stats lets the rest be read.
 */
#include "shell/command_line.h"

namespace tavrin {

namespace {

constexpr std::string_view kRomajiOption = "--romaji=";
constexpr std::string_view kRankingsOption = "--rankings=";

}  // namespace

std::optional<RomajiMode> RomajiModeNamed(std::string_view word) {
  if (word == "standard") return RomajiMode::Standard;
  if (word == "free") return RomajiMode::Free;
  return std::nullopt;
}

CommandLine ReadCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  // Marks the line Bad and returns a copy of it, which each caller returns at once, so no later
  // argument is read.
  auto bad = [&line](std::string_view argument, std::string complaint) {
    line.action = CommandLine::Action::Bad;
    line.badOption = argument;
    line.complaint = std::move(complaint);
    return line;
  };
  for (std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
    } else if (argument == "--version") {
      line.action = CommandLine::Action::Version;
    } else if (argument == "--stats") {
      line.action = CommandLine::Action::Stats;
    } else if (argument == "--windowed") {
      line.windowed = true;
    } else if (argument == "--drill") {
      line.drill = true;
    } else if (argument.starts_with(kRomajiOption)) {
      // "--romaji=" with nothing after it gives an empty word, which RomajiModeNamed rejects, so
      // it ends as Bad with '' in the message.
      const std::string_view word = argument.substr(kRomajiOption.size());
      line.romaji = RomajiModeNamed(word);
      if (!line.romaji) {
        return bad(argument, "--romaji takes free or standard, not '" + std::string(word) + "'");
      }
    } else if (argument == "--romaji") {
      return bad(argument, "--romaji needs a mode: --romaji=free or --romaji=standard");
    } else if (argument.starts_with(kRankingsOption) && argument.size() > kRankingsOption.size()) {
      line.rankings = std::string(argument.substr(kRankingsOption.size()));
    } else if (argument == "--rankings" || argument == kRankingsOption) {
      return bad(argument, "--rankings needs a folder: --rankings=FOLDER");
    } else {
      return bad(argument, "unknown option '" + std::string(argument) + "'");
    }
    // The first request for help or the version answers; what follows is not
    // read. --stats reads on, since --rankings says where its history is.
    if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) return line;
  }
  // With no arguments, the action stays Play and every setting keeps its default.
  return line;
}

std::string UsageText(std::string_view program) {
  std::string text = "Usage: ";
  text += program;
  text +=
      " [--windowed] [--romaji=free|standard] [--rankings=FOLDER] [--drill]\n"
      "A typing trainer: type the romaji of Japanese sentences.\n"
      "\n"
      "  --windowed         start in a window instead of full screen\n"
      "  --romaji=free      take every romaji spelling a Japanese input method\n"
      "                     takes (si or shi, tu or tsu, a single n for the n\n"
      "                     sound ...); its results are ranked apart\n"
      "  --romaji=standard  the game's own judgement (the default)\n"
      "  --rankings=FOLDER  keep the rankings in FOLDER, which others may share\n"
      "                     (a class, a family): every copy's results land there\n"
      "  --drill            practice games ask more of the lines that hold\n"
      "                     your weakest keys\n"
      "  --stats            show the games kept in the history and your weak\n"
      "                     keys, and exit\n"
      "  --help             show this help and exit\n"
      "  --version          show the version and exit\n"
      "\n"
      "The line romaji=free in $XDG_CONFIG_HOME/tavrin/settings.ini\n"
      "(~/.config/tavrin/settings.ini) chooses free romaji too; --romaji wins;\n"
      "the line drill=on there drills every practice game. A line\n"
      "rankings=FOLDER under [tavrin] or [oskel] there does what --rankings\n"
      "does for that edition; --rankings wins.\n"
      "While playing, Alt+Enter or F11 switches between full screen and a window;\n"
      "Tab on a game's result shows your weak keys.\n";
  // The program name goes in as given, so the usage line shows whatever path the caller passes.
  return text;
}

std::string VersionText(std::string_view productName, std::string_view version,
                        std::string_view fileVersion) {
  std::string text(productName);
  text += ' ';
  text += version;
  text += " (file version ";
  text += fileVersion;
  // Ends with a newline, so the text can be printed as it is.
  text += ")\n";
  return text;
}

}  // namespace tavrin
