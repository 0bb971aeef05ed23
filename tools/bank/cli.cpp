/*
 * Command-line front end for checking, building and romanising question banks. RunBankTool takes
 * the arguments after the program name and passes the rest to Check, Build or Romaji by the first
 * word. Reports and bank bytes go to out, and problems go to err. Each command returns kExitOk,
 * kExitProblems or kExitUsage, matching the exit statuses that kHelp promises. Check and Build
 * read files with ReadWholeFile and turn its DataFileError into a usage-status message. Build
 * writes through ReplaceFile only after BuildBank reports ok.
 */
#include "bank/cli.h"

#include <algorithm>
#include <filesystem>

#include "bank/build.h"
#include "bank/check.h"
#include "bank/romaji.h"
#include "bank/text.h"
#include "datafiles/data_file_error.h"
#include "datafiles/read_whole_file.h"
#include "datafiles/replace_file.h"

namespace tavrin::bank {
namespace {

constexpr const char* kUsage =
    "usage: tavrin-bank check BANK...\n"
    "       tavrin-bank build SOURCE [-o BANK]\n"
    "       tavrin-bank romaji READING...\n"
    "       tavrin-bank --help\n";

constexpr const char* kHelp =
    "tavrin-bank checks and builds the question banks (mondai.txt) of Tavrin.\n"
    "\n"
    "  check BANK...          Reads each bank as the game does and reports every\n"
    "                         problem as FILE:LINE: message, then a summary line.\n"
    "                         Exit status 0 when no bank has an error (warnings\n"
    "                         and notes do not fail), 1 otherwise.\n"
    "  build SOURCE [-o BANK] Builds a bank from a UTF-8 source: @first and\n"
    "                         @title lines, then genre<TAB>question<TAB>reading\n"
    "                         per line; the romaji line is made from the kana\n"
    "                         reading. Writes code page 932 with CR LF to standard\n"
    "                         output, or to BANK (replaced only once the whole\n"
    "                         bank is good). Nothing is written on an error.\n"
    "  romaji READING...      Prints the romaji line of each kana reading.\n"
    "\n"
    "Exit status 2 for a usage error or a file that cannot be read or written.\n"
    "The source format and the limits of a bank: man tavrin-bank, and banks.md\n"
    "(docs/ in the source, share/doc/tavrin/ where the game is installed).\n";

// Errors carry no label, so a finding prints as FILE:LINE: message, and only warnings and notes
// get a prefix, e.g. "mondai.txt:12: warning: the title is empty".
void Print(std::ostream& to, const std::string& file, const Finding& f) {
  const char* kind = f.severity == Severity::Warning ? "warning: " : f.severity == Severity::Note ? "note: " : "";
  to << file << ":" << f.line << ": " << kind << f.message << "\n";
}

// Picks the form by exact count: Plural(1, "error", "errors") gives "1 error", while 0 and 2 give
// "0 errors" and "2 errors".
std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why the bank cannot go into the folder of path, where that folder is
// missing or is no folder; empty otherwise (any other failure is told by
// ReplaceFile).
std::string FolderProblem(const std::string& path) {
  // A bare name such as "mondai.txt" has an empty parent, meaning the current folder, which is not
  // checked.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return "";
  std::error_code failed;
  // The error_code overload does not throw; a missing folder still comes back as not_found, so
  // that case is tested before failed.
  const std::filesystem::file_status status = std::filesystem::status(folder, failed);
  if (status.type() == std::filesystem::file_type::not_found) {
    return "the folder " + folder.string() + " does not exist";
  }
  // When status itself failed, the type tells nothing, so the failure is left for ReplaceFile to
  // report.
  if (!failed && status.type() != std::filesystem::file_type::directory) {
    return folder.string() + " is not a folder";
  }
  return "";
}

int Check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
  if (files.empty()) {
    err << "tavrin-bank check: name the bank to check\n" << kUsage;
    return kExitUsage;
  }
  // A read failure sets status 2 whatever came before, while errors only raise 0 to 1, so 2 wins
  // in any order of files.
  int status = kExitOk;
  for (const std::string& file : files) {
    std::string bytes;
    try {
      bytes = ReadWholeFile(file, file);
    } catch (const DataFileError& e) {
      err << "tavrin-bank: " << e.what() << "\n";
      status = kExitUsage;
      // An unreadable file is reported and skipped; the later files are still checked.
      continue;
    }
    CheckReport report = CheckBank(bytes, file);
    for (const Finding& f : report.findings) Print(out, file, f);
    const BankSummary& s = report.summary;
    out << file << ": " << Plural(s.questions, "question", "questions") << " in "
        << Plural(s.genres, "genre", "genres");
    // The longest-line figures only exist when a question was read, so they are left out for an
    // empty bank.
    if (s.questions > 0) {
      out << "; longest question text " << s.longestQuestion << " characters (line "
          << s.longestQuestionLine << "), longest romaji line " << s.longestRomaji
          << " characters (line " << s.longestRomajiLine << ")";
    }
    out << "; " << Plural(report.Errors(), "error", "errors") << ", "
        << Plural(report.Warnings(), "warning", "warnings");
    if (report.Notes() > 0) out << ", " << Plural(report.Notes(), "note", "notes");
    out << "\n";
    if (report.Errors() > 0 && status == kExitOk) status = kExitProblems;
  }
  return status;
}

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string source, output;
  // -o needs a following name and may appear once; the first argument not starting with '-' is the
  // source, and any second one is rejected.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (i + 1 == args.size() || !output.empty()) {
        err << "tavrin-bank build: -o takes one file name\n" << kUsage;
        return kExitUsage;
      }
      output = args[++i];
    } else if (source.empty() && (args[i].empty() || args[i][0] != '-')) {
      source = args[i];
    } else {
      err << "tavrin-bank build: unexpected argument '" << args[i] << "'\n" << kUsage;
      return kExitUsage;
    }
  }
  if (source.empty()) {
    err << "tavrin-bank build: name the source to build from\n" << kUsage;
    return kExitUsage;
  }
  std::string bytes;
  try {
    bytes = ReadWholeFile(source, source);
  } catch (const DataFileError& e) {
    err << "tavrin-bank: " << e.what() << "\n";
    return kExitUsage;
  }
  BuildResult result = BuildBank(bytes);
  // Findings go to err even on success, so standard output carries nothing but the bank bytes.
  for (const Finding& f : result.findings) Print(err, source, f);
  if (!result.ok) {
    // BuildResult has no Errors() of its own, so its errors are counted here for the message.
    int errors = static_cast<int>(std::count_if(result.findings.begin(), result.findings.end(),
        [](const Finding& f) { return f.severity == Severity::Error; }));
    err << source << ": " << Plural(errors, "error", "errors") << "; no bank written\n";
    return kExitProblems;
  }
  if (output.empty()) {
    // The bank is written by size as raw code page 932 bytes, then flushed so a failed write shows
    // in the stream state before success is returned.
    out.write(result.bank.data(), static_cast<std::streamsize>(result.bank.size()));
    out.flush();
    if (!out) {
      err << "tavrin-bank: cannot write the bank to standard output\n";
      return kExitUsage;
    }
    return kExitOk;
  }
  // Caught first because it gives a plainer reason than ReplaceFile would for a missing or wrong
  // folder.
  if (std::string problem = FolderProblem(output); !problem.empty()) {
    err << "tavrin-bank: " << output << ": " << problem << "; no bank written\n";
    return kExitUsage;
  }
  // Replaced whole, as the game replaces its rankings: the old bank stays
  // until the new one is complete on disk.
  try {
    ReplaceFile(output, result.bank, output);
  } catch (const DataFileError& e) {
    err << "tavrin-bank: " << e.what() << "\n";
    return kExitUsage;
  }
  return kExitOk;
}

int Romaji(const std::vector<std::string>& readings, std::ostream& out, std::ostream& err) {
  if (readings.empty()) {
    err << "tavrin-bank romaji: give a reading to convert\n" << kUsage;
    return kExitUsage;
  }
  int status = kExitOk;
  for (const std::string& reading : readings) {
    auto text = DecodeUtf8(reading);
    // A reading that is not UTF-8 becomes a result with an error text, so it is reported like a
    // failed conversion.
    RomajiResult r = text ? ReadingToRomaji(*text) : RomajiResult{"", "not UTF-8 text"};
    if (r.ok()) {
      out << r.romaji << "\n";
    } else {
      err << "tavrin-bank romaji: " << reading << ": " << r.error << "\n";
      // One bad reading sets status 1, but the remaining readings are still converted.
      status = kExitProblems;
    }
  }
  return status;
}

}  // namespace

// Help goes to out with status 0; no arguments or an unknown command prints the usage to err with
// status 2.
int RunBankTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  const std::string& command = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage << "\n" << kHelp;
    return kExitOk;
  }
  if (command == "check") return Check(rest, out, err);
  if (command == "build") return Build(rest, out, err);
  if (command == "romaji") return Romaji(rest, out, err);
  err << "tavrin-bank: unknown command '" << command << "'\n" << kUsage;
  return kExitUsage;
}

}  // namespace tavrin::bank
