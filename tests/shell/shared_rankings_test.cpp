// A rankings folder that a class or a family shares (rankings= in
// settings.ini, --rankings): the rankings are kept there for everyone who
// names it, made there from the shipped ones, and a folder that cannot be
// used is named in the error box at start.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/files.h"
#include "support/ordinary_user.h"
#include "support/play_driver.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::GameHarness;
using test::PlayDriver;
using test::TempProgramFolder;

// An installed game (its data folder not the player's to write), a player's
// folder, and a folder the class shares.
struct Classroom {
  TempProgramFolder home;
  TempProgramFolder shared;
  std::string Players() const { return home.Path() + "/tavrin/tavrin/"; }
  std::string Shared() const { return shared.Path() + "/class/"; }

  void Use(GameHarness& h, RomajiMode romaji = RomajiMode::Standard) const {
    h.form = std::make_unique<Form1>(h.dev,
                                     Places{.programFolder = h.folder.Path(),
                                            .playerFolder = Players(),
                                            .canCreateFilesIn = [](const std::string&) { return false; },
                                            .rankingsFolder = Shared()},
                                     romaji);
  }
};

TEST(SharedRankings, TheFolderIsNamedPlainlyWithASlash) {
  EXPECT_EQ(RankingsFolderNamed("/srv/class"), "/srv/class/");
  EXPECT_EQ(RankingsFolderNamed("/srv//class/./"), "/srv/class/");
  EXPECT_EQ(RankingsFolderNamed("class/../shared"), fs::current_path().string() + "/shared/")
      << "a relative folder is taken from the working folder";
}

std::string OneQuestionBank() { return test::BankBytes("試験", {{"山", "富士山", "hujisan"}}); }

TEST(SharedRankings, AreKeptInTheSharedFolderForEveryoneWhoNamesIt) {
  Classroom room;
  fs::create_directory(room.Shared());
  for (const char* name : {"hanako", "taro"}) {
    GameHarness h;
    h.folder.Write("mondai.txt", OneQuestionBank());
    room.Use(h);
    ASSERT_EQ(h.Start(), std::nullopt);
    EXPECT_EQ(h.g().RankingPath, room.Shared());
    EXPECT_EQ(h.g().RankingFile, room.Shared() + "rank.txt");
    EXPECT_EQ(h.g().PlayerPath, room.Players()) << "the player's own bank stays theirs";
    PlayDriver d(h);
    d.ChooseMenu(1);
    d.EnterName(name);
    for (int q = 1; q <= 10; ++q) d.Answer("hujisan", std::string(name) == "taro" ? 20 : 10);
    d.UntilState(Screen::Result);
    h.dev.PressEnter();
    d.Frame();
    EXPECT_TRUE(h.dev.CallsOf(Op::ReportError).empty());
  }
  GameHarness after;
  room.Use(after);
  ASSERT_EQ(after.Start(), std::nullopt);
  EXPECT_EQ(after.g().Rank10Speed[0].name, U"hanako") << "the quicker game first";
  EXPECT_EQ(after.g().Rank10Speed[1].name, U"taro");
  EXPECT_FALSE(fs::exists(room.Players() + "rank.txt")) << "nothing ranked in the player's folder";
  // The history goes with the rankings: both games, one line each.
  const std::string history = test::ReadFile(room.Shared() + "history.jsonl");
  EXPECT_EQ(std::count(history.begin(), history.end(), '\n'), 2);
  EXPECT_FALSE(fs::exists(room.Players() + "history.jsonl"));
}

// Made from the shipped ranking as in the player's folder; free romaji's
// rankings beside it start without any result.
TEST(SharedRankings, AMissingRankingIsMadeFromTheShippedOne) {
  Classroom room;
  fs::create_directory(room.Shared());
  {
    GameHarness h;
    room.Use(h);
    ASSERT_EQ(h.Start(), std::nullopt);
    EXPECT_EQ(test::ReadFile(room.Shared() + "rank.txt"), h.folder.Read("rank.txt"));
  }
  GameHarness free;
  room.Use(free, RomajiMode::Free);
  ASSERT_EQ(free.Start(), std::nullopt);
  EXPECT_EQ(free.g().RankingFile, room.Shared() + "rank-free.txt");
  EXPECT_FALSE(fs::exists(room.Shared() + "rank-free.txt"));
}

// The error box at start, before any window, naming the folder by its full
// path; nothing is made anywhere.
std::string StartUpReport(GameHarness& h) {
  const auto status = h.Start();
  const auto errors = h.dev.CallsOf(Op::ReportError);
  return "status " + std::to_string(status.value_or(-1)) + ", " + std::to_string(errors.size()) +
         " error box, " + std::to_string(h.dev.CallsOf(Op::ShowWindow).size()) +
         " window: " + (errors.empty() ? "" : errors[0].detail);
}

TEST(SharedRankings, AFolderThatCannotBeUsedIsNamedAtStart) {
  {
    Classroom room;  // the folder was never made
    GameHarness h;
    room.Use(h);
    EXPECT_EQ(StartUpReport(h), "status 1, 1 error box, 0 window: " + room.Shared() +
                                    ": cannot keep the rankings there (No such file or directory)");
    EXPECT_FALSE(fs::exists(room.Shared())) << "a shared folder is never made";
    EXPECT_FALSE(fs::exists(room.Players()));
  }
  {
    Classroom room;
    test::WriteFile(room.shared.Path() + "/class", "a file");
    GameHarness h;
    room.Use(h);
    EXPECT_EQ(StartUpReport(h), "status 1, 1 error box, 0 window: " + room.shared.Path() +
                                    "/class/: cannot keep the rankings there (Not a directory)");
  }
}

// Root writes anywhere, so the start-up runs as an ordinary user, with the
// folders on the way opened to others and the shared one closed.
TEST(SharedRankings, AFolderThePlayerCannotWriteIsNamedAtStart) {
  Classroom room;
  GameHarness h;
  room.Use(h);
  fs::create_directory(room.Shared());
  for (const std::string& folder : {room.shared.Path(), h.folder.Path(), h.folder.DataPath()}) {
    ::chmod(folder.c_str(), 0755);
  }
  ::chmod(room.home.Path().c_str(), 0777);
  ::chmod(room.Shared().c_str(), 0555);
  const std::string report = test::AsOrdinaryUser([&] { return StartUpReport(h); });
  EXPECT_EQ(report, "status 1, 1 error box, 0 window: " + room.Shared() +
                        ": cannot keep the rankings there (Permission denied)");
  ::chmod(room.Shared().c_str(), 0755);
}

}  // namespace
}  // namespace tavrin
