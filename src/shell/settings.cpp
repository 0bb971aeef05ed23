/*
 * Turns the text of settings.ini into a Settings value for one edition, reading line by line and
 * remembering which section the current line falls under. Nothing here fails: each line it cannot
 * use adds one complaint naming the file and line, and the field keeps or returns to its default.
 * ReadSettingsFile adds the reading of the file, turning a read error into the defaults plus one
 * complaint. ChooseSettings first lists the keys the command line settles, reads the file only for
 * the others, and then lays the command-line values over the result.
 */
#include "shell/settings.h"

#include <algorithm>
#include <cctype>

#include "datafiles/data_file_error.h"
#include "datafiles/read_whole_file.h"

namespace tavrin {

namespace {

constexpr std::string_view kSpaces = " \t\r";
// The edition names a header may carry; a header naming one of these other than the current
// edition quietly hides its lines, and any other name is reported as unknown.
constexpr std::string_view kEditions[] = {"tavrin", "oskel"};

std::string_view Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  // A non-space character exists once first is found, so find_last_not_of cannot be npos here; "
  // a b \r" gives first 2 and last 4, so a length of 3 and "a b".
  return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Where the lines below the last header belong.
enum class Section { Every, This, Other, Unknown };

Section SectionNamed(std::string_view header, std::string_view edition) {
  // The caller has checked that the header starts with '[' and ends with ']', so the substring
  // drops both brackets; "[ Oskel ]" becomes "oskel", and "[]" becomes empty and so Unknown.
  const std::string name = Lower(Trimmed(header.substr(1, header.size() - 2)));
  if (name == edition) return Section::This;
  if (std::find(std::begin(kEditions), std::end(kEditions), name) != std::end(kEditions)) return Section::Other;
  return Section::Unknown;
}

void ReadRomaji(Settings& settings, std::string_view value, const std::string& at) {
  // The word is lowered first, so "FREE" and "Free" both match.
  if (auto mode = RomajiModeNamed(Lower(value))) {
    settings.romaji = *mode;
  } else {
    // A bad value sets standard even if an earlier line chose free, so the last romaji line always
    // decides.
    settings.romaji = RomajiMode::Standard;
    settings.complaints.push_back(at + "romaji is free or standard, not '" + std::string(value) +
                                  "'; playing standard");
  }
}

void ReadDrill(Settings& settings, std::string_view value, const std::string& at) {
  const std::string word = Lower(value);
  // Anything but "on" leaves drill off, so a misspelt value both complains and undoes an earlier
  // "on".
  settings.drill = word == "on";
  if (word != "on" && word != "off") {
    settings.complaints.push_back(at + "drill is on or off, not '" + std::string(value) + "'; no drill");
  }
}

void ReadRankings(Settings& settings, std::string_view value, Section section, const std::string& at) {
  // Lines under another edition's or an unknown header never reach here, so this refuses only the
  // lines before any header.
  if (section != Section::This) {
    settings.complaints.push_back(at +
                                  "rankings belongs under [tavrin] or [oskel], so that the two editions "
                                  "never share a ranking by accident; ignored");
  } else if (!value.starts_with('/')) {
    settings.complaints.push_back(at + "rankings takes a folder's absolute path, not '" + std::string(value) +
                                  "'; ignored");
  } else {
    // Kept as written, without normalising; a later valid line replaces it.
    settings.rankings = std::string(value);
  }
}

}  // namespace

Settings ReadSettingsText(std::string_view text, const std::string& shownName, std::string_view edition,
                          const std::vector<std::string_view>& decided) {
  Settings settings;
  // The three bytes of a UTF-8 byte order mark, which would otherwise stick to the first key.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte order mark
  Section section = Section::Every;
  int number = 0;
  while (!text.empty()) {
    // For a last line without '\n', find gives npos and min turns it into the text's size.
    const auto end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, end));
    // The min keeps remove_prefix within the text when no newline follows.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Blank lines and comments are counted too, so the numbers in complaints match the file's
    // lines.
    ++number;
    const std::string at = shownName + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // A line such as "[tavrin" is not taken as a header; it falls through and is reported as not a
    // setting.
    if (line[0] == '[' && line.back() == ']') {
      section = SectionNamed(line, edition);
      if (section == Section::Unknown) {
        settings.complaints.push_back(at + "unknown section '" + std::string(line) +
                                      "' (there are [tavrin] and [oskel]); the lines below it are ignored");
      }
      continue;
    }
    // The unknown header was already reported once, so its lines are dropped without a complaint
    // each.
    if (section == Section::Other || section == Section::Unknown) continue;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
      settings.complaints.push_back(at + "not a setting (key = value), ignored");
      continue;
    }
    const std::string key = Lower(Trimmed(line.substr(0, equals)));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    // Keys the command line settles are skipped before their values are checked, so a bad value
    // there is never reported.
    if (std::find(decided.begin(), decided.end(), key) != decided.end()) continue;
    if (key == "romaji") {
      ReadRomaji(settings, value, at);
    } else if (key == "drill") {
      ReadDrill(settings, value, at);
    } else if (key == "rankings") {
      ReadRankings(settings, value, section, at);
    } else {
      settings.complaints.push_back(at + "unknown setting '" + key + "', ignored");
    }
  }
  return settings;
}

Settings ReadSettingsFile(const std::string& path, std::string_view edition,
                          const std::vector<std::string_view>& decided) {
  std::optional<std::string> bytes;
  try {
    bytes = ReadWholeFileIfThere(path, path);
  } catch (const DataFileError& e) {
    Settings defaults;
    defaults.complaints.push_back(std::string(e.what()) + "; playing with the default settings");
    return defaults;
  }
  // A missing file gives the defaults with no complaints.
  return bytes ? ReadSettingsText(*bytes, path, edition, decided) : Settings{};
}

Settings ChooseSettings(const CommandLine& line, std::string_view edition, const EnvironmentLookup& env) {
  std::vector<std::string_view> decided;
  if (line.romaji) decided.push_back("romaji");
  if (line.rankings) decided.push_back("rankings");
  if (line.drill) decided.push_back("drill");
  // When all three keys are settled, the file is not opened at all, and none of its faults are
  // reported.
  const bool everyDecided = line.romaji && line.rankings && line.drill;
  Settings settings;
  const std::string folder = PlayerFolder(XdgBase::Config, env);
  // An empty config folder means no file is read, and the defaults stand.
  if (!everyDecided && !folder.empty()) settings = ReadSettingsFile(folder + "settings.ini", edition, decided);
  if (line.romaji) settings.romaji = *line.romaji;
  if (line.rankings) settings.rankings = line.rankings;
  if (line.drill) settings.drill = true;
  return settings;
}

}  // namespace tavrin
