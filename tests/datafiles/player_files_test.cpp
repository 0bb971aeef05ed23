// Where the ranking and the bank are kept: the data folder while the player
// may write there, else the player's own folder, with the ranking made there
// from the shipped one on first use.

#include "datafiles/player_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "datafiles/data_file_error.h"
#include "support/files.h"
#include "support/game_harness.h"
#include "support/ordinary_user.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using test::WriteFile;

class PlayerFiles : public ::testing::Test {
 protected:
  test::TempProgramFolder program;  // the shipped data folder
  test::TempProgramFolder home;     // the player's base folder lies in it
  GameState g;
  void SetUp() override { g.DataPath = program.DataPath(); }
  std::string Players() const { return home.Path() + "/share/tavrin/tavrin/"; }
};

TEST_F(PlayerFiles, AWritableDataFolderKeepsEverything) {
  PlacePlayerFiles(g, Players(), true);
  EXPECT_EQ(g.PlayerPath, g.DataPath);
  EXPECT_EQ(g.RankingFile, g.DataPath + "rank.txt");
  EXPECT_EQ(g.BankFile, g.DataPath + "mondai.txt");
}

TEST_F(PlayerFiles, WithoutAPlayersFolderEverythingStaysInTheDataFolder) {
  PlacePlayerFiles(g, "", false);
  EXPECT_EQ(g.RankingFile, g.DataPath + "rank.txt");
  EXPECT_EQ(g.BankFile, g.DataPath + "mondai.txt");
}

TEST_F(PlayerFiles, AnUnwritableDataFolderSendsTheRankingToThePlayer) {
  PlacePlayerFiles(g, Players(), false);
  EXPECT_EQ(g.PlayerPath, Players());
  EXPECT_EQ(g.RankingFile, Players() + "rank.txt");
  EXPECT_EQ(g.BankFile, g.DataPath + "mondai.txt") << "no bank of the player's own";
  EXPECT_FALSE(fs::exists(home.Path() + "/share")) << "placing makes nothing on disk";
}

// Anything at the name is the player's bank, so a broken one is reported
// rather than silently passed over for the shipped one.
TEST_F(PlayerFiles, ABankInThePlayersFolderTakesThePlaceOfTheShippedOne) {
  fs::create_directories(Players());
  for (const char* kind : {"file", "dangling link"}) {
    SCOPED_TRACE(kind);
    fs::remove(Players() + "mondai.txt");
    if (std::string(kind) == "file") {
      WriteFile(Players() + "mondai.txt", "bank");
    } else {
      fs::create_symlink(home.Path() + "/nowhere.txt", Players() + "mondai.txt");
    }
    PlacePlayerFiles(g, Players(), false);
    EXPECT_EQ(g.BankFile, Players() + "mondai.txt");
  }
  PlacePlayerFiles(g, Players(), true);
  EXPECT_EQ(g.BankFile, g.DataPath + "mondai.txt") << "beside a writable data folder it is not read";
}

TEST_F(PlayerFiles, TheRankingIsMadeFromTheShippedOneOnFirstUse) {
  program.Write("rank.txt", test::EmptyRankingBytes() + "shipped");
  PlacePlayerFiles(g, Players(), false);
  ProvideRankingFile(g, g.RankingFile);
  EXPECT_EQ(ReadFile(g.RankingFile), test::EmptyRankingBytes() + "shipped");
  struct stat folder {};
  ASSERT_EQ(::stat(Players().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the player's folder is private";
  EXPECT_FALSE(fs::exists(g.RankingFile + ".new"));

  // Once there, it is the player's: never made again, whatever it holds.
  WriteFile(g.RankingFile, "the player's own, even broken");
  ProvideRankingFile(g, g.RankingFile);
  EXPECT_EQ(ReadFile(g.RankingFile), "the player's own, even broken");
}

TEST_F(PlayerFiles, ALaterRankingFileIsMadeBesideTheFirst) {
  PlacePlayerFiles(g, Players(), false);
  ProvideRankingFile(g, g.PlayerPath + "rank-other.txt");
  EXPECT_EQ(ReadFile(Players() + "rank-other.txt"), program.Read("rank.txt"));
}

// Free romaji keeps its own ranking beside rank.txt, never made from it:
// only its folder is made, for the first save.
TEST_F(PlayerFiles, FreeRomajiRanksInRankFreeTxtWhichStartsWithoutAnyResult) {
  g.Romaji = RomajiMode::Free;
  PlacePlayerFiles(g, Players(), true);
  EXPECT_EQ(g.RankingFile, g.DataPath + "rank-free.txt");
  PlacePlayerFiles(g, Players(), false);
  EXPECT_EQ(g.RankingFile, Players() + "rank-free.txt");
  program.Remove("rank.txt");  // not needed
  ProvideRankingFile(g, g.RankingFile);
  struct stat folder {};
  ASSERT_EQ(::stat(Players().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(g.RankingFile));
  EXPECT_FALSE(fs::exists(Players() + "rank.txt"));
}

// A folder a class shares, set-group-ID and open to its group: it holds the
// rankings wherever the bank is, and what is made there is the group's to
// read, replace and lock, whatever the umask of who made it.
TEST_F(PlayerFiles, ASharedFolderHoldsTheRankingsForItsGroup) {
  const std::string shared = home.Path() + "/class/";
  fs::create_directory(shared);
  const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
  ASSERT_EQ(::chown(shared.c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 02770), 0);
  for (bool writable : {true, false}) {
    PlacePlayerFiles(g, Players(), writable, shared);
    EXPECT_EQ(g.RankingPath, shared);
    EXPECT_EQ(g.RankingFile, shared + "rank.txt");
    EXPECT_EQ(g.BankFile, g.DataPath + "mondai.txt");
  }
  const mode_t umaskBefore = ::umask(077);
  ProvideRankingFile(g, g.RankingFile);
  ::umask(umaskBefore);
  EXPECT_EQ(ReadFile(g.RankingFile), program.Read("rank.txt"));
  for (const std::string& file : {g.RankingFile, g.RankingFile + ".lock"}) {
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
    EXPECT_EQ(info.st_mode & 0777, 0660u) << file;
    EXPECT_EQ(info.st_gid, group) << file;
  }
  EXPECT_FALSE(fs::exists(Players())) << "the player's folder is not needed";
}

TEST_F(PlayerFiles, NothingIsMadeInTheDataFolder) {
  program.Remove("rank.txt");
  PlacePlayerFiles(g, Players(), true);
  ProvideRankingFile(g, g.RankingFile);  // reading it reports it missing later
  EXPECT_FALSE(program.Exists("rank.txt"));
}

TEST_F(PlayerFiles, FailuresNameTheFullPath) {
  PlacePlayerFiles(g, Players(), false);
  program.Remove("rank.txt");
  try {
    ProvideRankingFile(g, g.RankingFile);
    ADD_FAILURE() << "made from nothing";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(g.DataPath + "rank.txt: ", 0), 0u) << e.what();
  }
  EXPECT_FALSE(fs::exists(g.RankingFile));
}

// The check a player's write is judged by. Root writes through permissions,
// so the folder without write permission is tried as an ordinary user.
TEST(CanCreateFilesIn, FollowsThePermissionsOfTheFolder) {
  test::TempProgramFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  EXPECT_TRUE(CanCreateFilesIn(folder.DataPath()));
  EXPECT_FALSE(CanCreateFilesIn(folder.Path() + "/missing/"));

  const std::string closed = folder.Path() + "/closed/";
  const std::string open = folder.Path() + "/open/";
  fs::create_directory(closed);
  fs::create_directory(open);
  ::chmod(closed.c_str(), 0555);
  ::chmod(open.c_str(), 0777);
  EXPECT_EQ(test::AsOrdinaryUser([&] {
              return std::string(CanCreateFilesIn(closed) ? "closed writable" : "closed not writable") +
                     (CanCreateFilesIn(open) ? ", open writable" : ", open not writable");
            }),
            "closed not writable, open writable");
  ::chmod(closed.c_str(), 0755);
}

}  // namespace
}  // namespace tavrin
