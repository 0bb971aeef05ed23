// The command line of tavrin-bank, run in the test and as the program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "bank/cli.h"
#include "support/files.h"
#include "support/game_harness.h"
#include "support/program_run.h"

namespace tavrin::bank {
namespace {

namespace fs = std::filesystem;

// Holds the exit status and what the tool wrote to standard output and standard error.
struct ToolRun {
  int status;
  std::string out, err;
};

// Calls the tool in this process with string streams in place of standard output and standard
// error, so a test can read both.
ToolRun Tool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int status = RunBankTool(args, out, err);
  return {status, out.str(), err.str()};
}

using test::ReadFile;
using test::WriteFile;

class BankCli : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string Path(const std::string& name) { return folder.Path() + "/" + name; }
};

TEST_F(BankCli, UsageErrorsExitWithTwoOnStandardError) {
  // Covers no command, an unknown command, a missing path, an extra argument, -o without a file,
  // romaji without a reading, and paths that cannot be opened; a file that cannot be opened also
  // counts as a usage error, not a problem in the bank.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"frobnicate"}, {"check"}, {"build"}, {"build", "a", "b"},
        {"build", "a", "-o"}, {"romaji"}, {"check", "/nonexistent/mondai.txt"},
        {"build", "/nonexistent/source.txt"}}) {
    ToolRun run = Tool(args);
    // Names the failing case in the assertion message by its first argument, or "(none)" for the
    // empty list.
    std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(run.status, kExitUsage) << shown;
    EXPECT_TRUE(run.out.empty()) << shown;
    EXPECT_FALSE(run.err.empty()) << shown;
  }
  EXPECT_NE(Tool({"frobnicate"}).err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_NE(Tool({"check", "/nonexistent/mondai.txt"}).err.find("/nonexistent/mondai.txt: cannot open"),
            std::string::npos);
}

TEST_F(BankCli, HelpNamesTheCommands) {
  ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.status, kExitOk);
  // Help goes to standard output with kExitOk, not to standard error as usage errors do.
  for (const char* word : {"check", "build", "romaji", "-o"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

TEST_F(BankCli, CheckPrintsFileLineMessagesAndASummary) {
  std::string bank = Path("mondai.txt");
  WriteFile(bank, test::BankBytes({"テスト用", "たいとる", "", "ジャンル", "問題", "Mondai"}));
  ToolRun run = Tool({"check", bank});
  // An error in the bank exits with kExitProblems, which differs from kExitUsage.
  EXPECT_EQ(run.status, kExitProblems);
  EXPECT_NE(run.out.find(bank + ":6: the romaji line holds the capital 'M'"), std::string::npos)
      << run.out;
  // The summary line uses singular nouns for counts of one ("1 question in 1 genre", "1 error")
  // and plural otherwise ("0 warnings").
  EXPECT_NE(run.out.find(bank + ": 1 question in 1 genre; longest question text 2 characters (line "
                                "5), longest romaji line 6 characters (line 6); 1 error, 0 warnings\n"),
            std::string::npos)
      << run.out;

  WriteFile(bank, test::BankBytes({"テスト用", "たいとる", "", "ジャンル", "問題", "mondai"}));
  EXPECT_EQ(Tool({"check", bank}).status, kExitOk);

  // Notes do not fail the check either, and are counted only when there are
  // some.
  WriteFile(bank, test::BankBytes({"テスト用", "たいとる", "", "ジャンル", "問題", "honya"}));
  ToolRun noted = Tool({"check", bank});
  EXPECT_EQ(noted.status, kExitOk);
  EXPECT_NE(noted.out.find(bank + ":6: note: free romaji reads the line in two ways"), std::string::npos)
      << noted.out;
  // The notes count appears in the summary only when it is not zero; a note leaves the exit status
  // at kExitOk.
  EXPECT_NE(noted.out.find("; 0 errors, 0 warnings, 1 note\n"), std::string::npos) << noted.out;
}

TEST_F(BankCli, BuildWritesTheBankToStandardOutputOrAFile) {
  std::string source = Path("source.txt");
  // The source is UTF-8 with LF line ends; the bank comes out with CR LF, an empty third line, and
  // the reading きゅう written as the romaji kyuu.
  WriteFile(source, "@first\tab\n@title\tT\ng\tq\tきゅう\n");
  ToolRun run = Tool({"build", source});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, "ab\r\nT\r\n\r\ng\r\nq\r\nkyuu\r\n");
  EXPECT_TRUE(run.err.empty());

  std::string bank = Path("mondai.txt");
  ToolRun toFile = Tool({"build", source, "-o", bank});
  EXPECT_EQ(toFile.status, kExitOk) << toFile.err;
  // With -o the bank goes only to the file and nothing reaches standard output; the file's bytes
  // equal what the build printed without -o.
  EXPECT_TRUE(toFile.out.empty());
  EXPECT_EQ(ReadFile(bank), run.out);
}

TEST_F(BankCli, AFailedBuildLeavesTheOldBankAlone) {
  std::string source = Path("source.txt");
  std::string bank = Path("mondai.txt");
  WriteFile(bank, "the old bank");
  WriteFile(source, "@first\tab\n@title\tT\ng\tq\tきゅう\ng\tq\t漢字\n");
  ToolRun run = Tool({"build", source, "-o", bank});
  EXPECT_EQ(run.status, kExitProblems);
  EXPECT_NE(run.err.find(source + ":4: '漢' (U+6F22) has no romaji"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("no bank written"), std::string::npos);
  EXPECT_EQ(ReadFile(bank), "the old bank");
  // A failed build writes no bank to standard output either.
  EXPECT_TRUE(Tool({"build", source}).out.empty());
  // Nothing half-written is left beside it either.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
  // Exactly three entries means no temporary file was left in the folder.
  EXPECT_EQ(files, 3);  // data/, the source and the bank
}

TEST_F(BankCli, BuildReplacesTheBankKeepingItsPermissions) {
  std::string source = Path("source.txt");
  std::string bank = Path("mondai.txt");
  WriteFile(source, "@first\tab\n@title\tT\ng\tq\tきゅう\n");
  WriteFile(bank, "the old bank");
  // The test limits the old bank to owner read and write; the permissions check after the build
  // expects that the replacement keeps these bits and leaves no ".new" file behind.
  fs::permissions(bank, fs::perms::owner_read | fs::perms::owner_write);
  ToolRun run = Tool({"build", source, "-o", bank});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(ReadFile(bank), "ab\r\nT\r\n\r\ng\r\nq\r\nkyuu\r\n");
  EXPECT_EQ(fs::status(bank).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_FALSE(fs::exists(bank + ".new"));
}

TEST_F(BankCli, BuildIntoAMissingFolderNamesTheFolder) {
  std::string source = Path("source.txt");
  WriteFile(source, "@first\tab\n@title\tT\ng\tq\tきゅう\n");
  WriteFile(Path("plain-file"), "");
  // A missing folder and a plain file used as a folder are both usage errors, each with its own
  // message.
  for (auto [where, problem] : {std::pair{Path("no-such-folder"), " does not exist"},
                                std::pair{Path("plain-file"), " is not a folder"}}) {
    ToolRun run = Tool({"build", source, "-o", where + "/mondai.txt"});
    EXPECT_EQ(run.status, kExitUsage) << where;
    EXPECT_NE(run.err.find(where + problem + "; no bank written"), std::string::npos) << run.err;
  }
  // The build does not create the missing folder.
  EXPECT_FALSE(fs::exists(Path("no-such-folder")));
}

TEST_F(BankCli, RomajiConvertsEachReading) {
  // Each reading argument gives one romaji line on standard output, in the order given.
  ToolRun run = Tool({"romaji", "こんにちは", "ティーカップ"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, "konnnichiha\nthi-kappu\n");
  ToolRun bad = Tool({"romaji", "漢字"});
  // A reading with a kanji exits with kExitProblems, and the error message quotes the character.
  EXPECT_EQ(bad.status, kExitProblems);
  EXPECT_NE(bad.err.find("'漢'"), std::string::npos);
}

// The program itself, on the banks the two editions ship.
int RunProgram(const std::string& arguments, std::string& output) {
  // The arguments are passed through the shell unquoted, so callers wrap paths in single quotes.
  return test::RunCommand(std::string(TAVRIN_BANK_PROGRAM) + " " + arguments, &output);
}

// The bank tool reads and writes text: it needs none of the libraries the
// game plays through, so a bank author's machine needs no SDL to run it.
TEST(BankProgram, LinksNoneOfTheGamesPlatformLibraries) {
  std::string libraries;
  ASSERT_EQ(test::RunCommand("ldd '" + std::string(TAVRIN_BANK_PROGRAM) + "'", &libraries), 0);
  // Requiring libc.so in the output shows that ldd really listed the libraries, so the absence
  // checks below are not passed by empty output.
  ASSERT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
  for (const char* platform : {"libSDL2", "libfluidsynth", "libX11"}) {
    EXPECT_EQ(libraries.find(platform), std::string::npos) << "tavrin-bank links " << platform << ":\n"
                                                           << libraries;
  }
}

TEST(ShippedBanks, PassCheck) {
  const std::string root = TAVRIN_SOURCE_DIR;
  for (const char* bank : {"data/mondai.txt", "data/oskel/mondai.txt"}) {
    std::string output;
    // A shipped bank passes when the program's check exits with 0; warnings and notes do not stop
    // that.
    EXPECT_EQ(RunProgram("check '" + root + "/" + bank + "'", output), 0) << output;
  }
}

// A shipped bank is the build of its source, so the two never drift apart.
TEST(ShippedBanks, AreBuiltFromTheirSources) {
  const std::string root = TAVRIN_SOURCE_DIR;
  // Each source is paired with the bank built from it; the build's standard output must equal the
  // shipped bank byte for byte.
  for (auto [source, bank] : {std::pair{"tools/banks/tavrin.txt", "data/mondai.txt"},
                              std::pair{"tools/banks/oskel.txt", "data/oskel/mondai.txt"}}) {
    ASSERT_TRUE(fs::exists(root + "/" + source)) << source << ", the source of " << bank << ", is missing";
    std::string output;
    ASSERT_EQ(RunProgram("build '" + root + "/" + source + "'", output), 0) << output;
    EXPECT_TRUE(output == ReadFile(root + "/" + bank))
        << bank << " is not the build of " << source << "; rebuild it with tavrin-bank build";
  }
}

}  // namespace
}  // namespace tavrin::bank
