#include "shell/settings.h"

#include <algorithm>
#include <cctype>

#include "datafiles/data_file_error.h"
#include "datafiles/read_whole_file.h"
#include "shell/command_line.h"

namespace tavrin {

namespace {

constexpr std::string_view kSpaces = " \t\r";

std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

Settings ReadSettingsText(std::string_view text, const std::string& shownName) {
  Settings settings;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  int number = 0;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    const std::string at = shownName + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      settings.complaints.push_back(at + "not a setting (key = value), ignored");
      continue;
    }
    const std::string key = Lower(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == "romaji") {
      if (auto mode = RomajiModeNamed(Lower(value))) {
        settings.romaji = *mode;
      } else {
        settings.romaji = RomajiMode::Standard;
        settings.complaints.push_back(at + "romaji is free or standard, not '" + std::string(value) +
                                      "'; playing standard");
      }
    } else if (key == "drill") {
      const std::string word = Lower(value);
      settings.drill = word == "on";
      if (word != "on" && word != "off") {
        settings.complaints.push_back(at + "drill is on or off, not '" + std::string(value) + "'; no drill");
      }
    } else {
      settings.complaints.push_back(at + "unknown setting '" + key + "', ignored");
    }
  }
  return settings;
}

Settings ReadSettingsFile(const std::string& path) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadWholeFileIfThere(path, path);
  } catch (const DataFileError& e) {
    Settings defaults;
    defaults.complaints.push_back(std::string(e.what()) + "; playing with the default settings");
    return defaults;
  }
  return bytes ? ReadSettingsText(*bytes, path) : Settings{};
}

Settings ChooseSettings(std::optional<RomajiMode> fromCommandLine, const EnvironmentLookup& env) {
  if (fromCommandLine) return {.romaji = *fromCommandLine, .complaints = {}};
  const std::string folder = PlayerFolder(XdgBase::Config, env);
  return folder.empty() ? Settings{} : ReadSettingsFile(folder + "settings.ini");
}

}  // namespace tavrin
