// The player's own folders by the XDG base directory rules, and making them.

#include "datafiles/player_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "datafiles/data_file_error.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

// An environment of the given variables only.
EnvironmentLookup Env(std::map<std::string, std::string> vars) {
  // The map is moved into the lambda, so the c_str pointers it returns stay valid while the lookup
  // lives. A missing name gives nullptr, as getenv does for an unset variable.
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

std::string PasswdHome() {
  const passwd* entry = ::getpwuid(::getuid());
  // The result is empty when the user has no password entry or the entry has no home.
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

struct BaseCase {
  const char* name;
  std::map<std::string, std::string> env;
  std::string data, config;
};

TEST(XdgBaseFolder, FollowsTheRules) {
  // A variable counts only when it is absolute and non-empty; otherwise HOME supplies .local/share
  // or .config. Trailing slashes are trimmed, so "/d/data//" gives "/d/data", and a HOME of "/"
  // gives "/.local/share", not "//.local/share".
  const BaseCase cases[] = {
      {"the variables when absolute",
       {{"XDG_DATA_HOME", "/d/data"}, {"XDG_CONFIG_HOME", "/c/config"}, {"HOME", "/home/p"}},
       "/d/data", "/c/config"},
      {"the defaults under HOME when unset", {{"HOME", "/home/p"}}, "/home/p/.local/share", "/home/p/.config"},
      {"a relative value is ignored",
       {{"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./config"}, {"HOME", "/home/p"}},
       "/home/p/.local/share", "/home/p/.config"},
      {"an empty value is ignored",
       {{"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}},
       "/home/p/.local/share", "/home/p/.config"},
      {"slashes at the end are dropped",
       {{"XDG_DATA_HOME", "/d/data//"}, {"HOME", "/home/p/"}}, "/d/data", "/home/p/.config"},
      {"a home at the root", {{"HOME", "/"}}, "/.local/share", "/.config"},
  };
  for (const BaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XdgBaseFolder(XdgBase::Data, Env(c.env)), c.data);
    EXPECT_EQ(XdgBaseFolder(XdgBase::Config, Env(c.env)), c.config);
  }
}

// Without HOME (env -i, a service), or with a relative one, the home of the
// password database is used.
TEST(XdgBaseFolder, WithoutAUsableHomeTakesThePasswordDatabases) {
  const std::string home = PasswdHome();
  ASSERT_FALSE(home.empty()) << "this user has no home in the password database";
  // The same root rule as above applies: a home of "/" contributes no slash of its own.
  const std::string base = home == "/" ? "" : home;
  EXPECT_EQ(XdgBaseFolder(XdgBase::Data, Env({})), base + "/.local/share");
  EXPECT_EQ(XdgBaseFolder(XdgBase::Config, Env({{"HOME", "relative/home"}})), base + "/.config");
}

TEST(PlayerFolder, IsTheGamesFolderUnderTheBase) {
  EXPECT_EQ(PlayerFolder(XdgBase::Data, Env({{"XDG_DATA_HOME", "/d"}})), "/d/tavrin/");
  EXPECT_EQ(PlayerFolder(XdgBase::Config, Env({{"HOME", "/home/p"}})), "/home/p/.config/tavrin/");
  // The folder name is joined with one slash, so a base of "/" gives "/tavrin/".
  EXPECT_EQ(PlayerFolder(XdgBase::Data, Env({{"XDG_DATA_HOME", "/"}})), "/tavrin/");
}

class MakeFoldersTest : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string Root() const { return folder.Path(); }
  static unsigned Mode(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask keeps the set-ID and sticky bits, so a match with 0700 also shows none of them was
    // set.
    return info.st_mode & 07777;
  }
};

TEST_F(MakeFoldersTest, MakesTheMissingFoldersPrivateAndLeavesTheOthers) {
  ::chmod(Root().c_str(), 0755);
  // The root is first set to 0755, so the later check can tell that it was left alone.
  MakeFolders(Root() + "/share/tavrin/oskel/");
  EXPECT_TRUE(std::filesystem::is_directory(Root() + "/share/tavrin/oskel"));
  for (const char* made : {"/share", "/share/tavrin", "/share/tavrin/oskel"}) {
    EXPECT_EQ(Mode(Root() + made), 0700u) << made;
  }
  EXPECT_EQ(Mode(Root()), 0755u) << "a folder already there keeps its mode";
  // Every folder already exists and the path has no trailing slash; the call must succeed without
  // throwing.
  MakeFolders(Root() + "/share/tavrin/oskel");  // all there: nothing to do
}

TEST_F(MakeFoldersTest, AFileInTheWayIsNamed) {
  std::ofstream(Root() + "/share") << "a file";
  // A file at /share blocks both asking for it and asking for a folder beneath it, and each
  // failure names the file in the way.
  for (const std::string& wanted : {Root() + "/share", Root() + "/share/tavrin/tavrin/"}) {
    try {
      MakeFolders(wanted);
      ADD_FAILURE() << "made " << wanted;
    } catch (const DataFileError& e) {
      EXPECT_NE(std::string(e.what()).find(Root() + "/share"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tavrin
