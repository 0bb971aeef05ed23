// The game with a data folder the player cannot write (an installed copy),
// on the recording backend: the ranking lives in the player's own folder,
// made from the shipped one, and a bank there is played; failures there are
// reported with the file's full path. With a writable data folder nothing of
// this happens.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "datafiles/ranking.h"
#include "support/file_writes.h"
#include "support/files.h"
#include "support/ordinary_user.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::GameHarness;
using test::PlayDriver;
using test::ReadFile;
using test::TempProgramFolder;
using test::WriteFile;

// A program folder whose data folder is judged as the test says, and a home
// holding the player's folder.
struct Installed {
  TempProgramFolder home;
  std::string Players() const { return home.Path() + "/tavrin/tavrin/"; }

  void Use(GameHarness& h, bool dataWritable) const {
    h.form = std::make_unique<Form1>(
        h.dev, Places{.programFolder = h.folder.Path(),
                      .playerFolder = Players(),
                      .canCreateFilesIn = [dataWritable](const std::string&) { return dataWritable; }});
  }
};

std::string OneQuestionBank(const std::string& romaji) {
  return test::BankBytes("試験", {{"山", "富士山", romaji}});
}

// A 10-question game under the name, its result entered, then Escape twice.
int PlayAChallengeAndQuit(GameHarness& h, const std::string& name) {
  PlayDriver d(h);
  d.PlayChallenge(name, "hujisan");
  h.dev.PressEscape();
  d.Frame();
  h.dev.PressEscape();
  return h.Frames(1).value_or(-1);
}

TEST(PlayersFolder, KeepsTheRankingOfAnInstalledGame) {
  Installed installed;
  const std::string shipped = [] {
    TempProgramFolder f;
    return f.Read("rank.txt");
  }();
  {
    GameHarness h;
    h.folder.Write("mondai.txt", OneQuestionBank("hujisan"));
    installed.Use(h, false);
    ASSERT_EQ(h.Start(), std::nullopt);
    EXPECT_EQ(h.g().RankingFile, installed.Players() + "rank.txt");
    EXPECT_EQ(ReadFile(h.g().RankingFile), shipped) << "made from the shipped ranking";
    EXPECT_EQ(PlayAChallengeAndQuit(h, "hanako"), 0);
    EXPECT_TRUE(h.dev.CallsOf(Op::ReportError).empty());
    EXPECT_EQ(h.folder.Read("rank.txt"), shipped) << "the installed ranking is never written";
    EXPECT_TRUE(test::TemporariesOf(h.folder.DataPath() + "rank.txt").empty());
    EXPECT_FALSE(h.folder.Exists("rank.txt.lock")) << "nothing is made in the installed data folder";
  }
  // The next start finds the row again.
  GameHarness again;
  again.folder.Write("mondai.txt", OneQuestionBank("hujisan"));
  installed.Use(again, false);
  ASSERT_EQ(again.Start(), std::nullopt);
  EXPECT_EQ(again.g().Rank10Speed[0].name, U"hanako");
  EXPECT_EQ(again.g().Rank10Acc[0].value, U"100");
}

TEST(PlayersFolder, ABankOfThePlayersOwnIsPlayed) {
  Installed installed;
  fs::create_directories(installed.Players());
  WriteFile(installed.Players() + "mondai.txt", OneQuestionBank("jibunnno"));
  GameHarness h;
  installed.Use(h, false);
  ASSERT_EQ(h.Start(), std::nullopt);
  EXPECT_EQ(h.g().BankFile, installed.Players() + "mondai.txt");
  EXPECT_EQ(h.g().RomajiText[1], U"jibunnno");
}

TEST(PlayersFolder, AWritableDataFolderLeavesItAlone) {
  Installed installed;
  fs::create_directories(installed.Players());
  WriteFile(installed.Players() + "mondai.txt", OneQuestionBank("jibunnno"));
  GameHarness h;
  h.folder.Write("mondai.txt", OneQuestionBank("hujisan"));
  installed.Use(h, true);
  ASSERT_EQ(h.Start(), std::nullopt);
  EXPECT_EQ(h.g().RomajiText[1], U"hujisan");
  EXPECT_EQ(PlayAChallengeAndQuit(h, "hanako"), 0);
  EXPECT_NE(h.folder.Read("rank.txt").find("hanako"), std::string::npos);
  EXPECT_FALSE(fs::exists(installed.Players() + "rank.txt"));
}

// The start-up error box, named by the full path, before any window.
void ExpectErrorNaming(GameHarness& h, const std::string& path, const std::string& why) {
  EXPECT_EQ(h.Start(), 1);
  auto errors = h.dev.CallsOf(Op::ReportError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].detail.rfind(path + ": ", 0), 0u) << errors[0].detail;
  EXPECT_NE(errors[0].detail.find(why), std::string::npos) << errors[0].detail;
  EXPECT_TRUE(h.dev.CallsOf(Op::ShowWindow).empty());
}

TEST(PlayersFolder, ABrokenRankingThereIsNamedByItsFullPath) {
  const std::string broken[] = {
      test::EmptyRankingBytes().substr(0, 30),  // ends before its 40th comma
      std::string("B\n") + std::string(40, ','),  // no CR LF
  };
  for (const std::string& bytes : broken) {
    Installed installed;
    fs::create_directories(installed.Players());
    WriteFile(installed.Players() + "rank.txt", bytes);
    GameHarness h;
    installed.Use(h, false);
    ExpectErrorNaming(h, installed.Players() + "rank.txt", "");
    EXPECT_EQ(ReadFile(installed.Players() + "rank.txt"), bytes) << "a broken ranking is never replaced";
  }
}

// Root reads any file, so the start-up runs as an ordinary user; the folders
// on the way are opened to others for it.
TEST(PlayersFolder, AnUnreadableRankingThereIsNamedByItsFullPath) {
  Installed installed;
  GameHarness h;
  installed.Use(h, false);
  fs::create_directories(installed.Players());
  const std::string ranking = installed.Players() + "rank.txt";
  WriteFile(ranking, test::EmptyRankingBytes());
  for (const std::string& folder : {installed.home.Path(), installed.home.Path() + "/tavrin",
                                    installed.Players(), h.folder.Path(), h.folder.DataPath()}) {
    ::chmod(folder.c_str(), 0755);
  }
  ::chmod(ranking.c_str(), 0);
  const std::string report = test::AsOrdinaryUser([&] {
    const auto status = h.Start();
    const auto errors = h.dev.CallsOf(Op::ReportError);
    return std::to_string(status.value_or(-1)) + "|" + (errors.empty() ? "" : errors[0].detail);
  });
  EXPECT_EQ(report, "1|" + ranking + ": cannot open (Permission denied)");
}

TEST(PlayersFolder, AFolderThatCannotBeMadeIsNamed) {
  Installed installed;
  WriteFile(installed.home.Path() + "/tavrin", "a file where the folder belongs");
  GameHarness h;
  installed.Use(h, false);
  ExpectErrorNaming(h, installed.home.Path() + "/tavrin", "");
}

}  // namespace
}  // namespace tavrin
