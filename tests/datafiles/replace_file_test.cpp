// Replacing a data file through a temporary file of its own: a writer never
// opens a name something stood at, never touches another writer's temporary,
// gives the new file the permissions of the one it replaces (and its group's
// in a folder a group shares), and a failure leaves the old file as it was.
// The leftovers of killed writers are removed without following links.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "datafiles/data_file_error.h"
#include "datafiles/replace_file.h"
#include "support/file_writes.h"
#include "support/game_harness.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  // Beside the data folder, where a planted link points.
  std::string Victim() const { return folder.Path() + "/victim.txt"; }
  std::string Target() const { return folder.DataPath() + "rank.txt"; }
  void Replace(const std::string& bytes) { ReplaceFile(Target(), bytes, "rank.txt"); }
  mode_t ModeOf(const std::string& path) const {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
};

struct Planted {
  const char* name;
  std::function<void(const std::string& at, const std::string& victim)> plant;
};

void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

class PlantedLeftover : public ReplaceFileTest, public ::testing::WithParamInterface<Planted> {};

// Whatever stands at a temporary's name, under the names this game's writers
// make now and made before: removed, and what it leads to left as it was.
TEST_P(PlantedLeftover, IsRemovedWithoutTouchingWhatItLeadsTo) {
  { std::ofstream(Victim()) << "precious"; }
  for (const char* name : {"rank.txt.new-Ab12Cd", "rank.txt.new"}) {
    SCOPED_TRACE(name);
    GetParam().plant(folder.DataPath() + name, Victim());
    RemoveLeftoverTemporaries(Target());
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.DataPath() + name)));
    std::ifstream victim(Victim());
    std::string held((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
    EXPECT_EQ(held, "precious") << "the file behind the planted name is untouched";
    EXPECT_EQ(fs::hard_link_count(Victim()), 1u);
    EXPECT_FALSE(fs::exists(Victim() + ".absent")) << "a dangling link creates nothing";
  }
  EXPECT_NE(folder.Read("rank.txt"), "") << "the file itself stays";
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedLeftover,
    ::testing::Values(
        Planted{"SymbolicLink", [](auto& at, auto& victim) { fs::create_symlink(victim, at); }},
        Planted{"HardLink", [](auto& at, auto& victim) { fs::create_hard_link(victim, at); }},
        Planted{"DanglingLink", [](auto& at, auto& victim) { fs::create_symlink(victim + ".absent", at); }},
        // A writer killed between creating and renaming its temporary file.
        Planted{"LeftoverOfAKilledRun", [](auto& at, auto&) { std::ofstream(at) << "half a fi"; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReplaceFileTest, OnlyTheTemporariesNamesAreTakenForLeftovers) {
  const char* others[] = {"rank.txt.newer", "rank.txt.new-Ab12C", "rank.txt.new-Ab12Cd7", "rank.txt.new-Ab_2Cd",
                          "rank.txt.lock", "rank-free.txt.new-Ab12Cd", "xrank.txt.new-Ab12Cd"};
  for (const char* name : others) folder.Write(name, "not a temporary of rank.txt");
  RemoveLeftoverTemporaries(Target());
  for (const char* name : others) EXPECT_TRUE(folder.Exists(name)) << name;
}

// Two writers without the lock: one's temporary is never the other's, so
// neither renames the other's half-written file into place.
TEST_F(ReplaceFileTest, AnotherWritersTemporaryIsLeftAlone) {
  folder.Write("rank.txt.new-Ab12Cd", "another copy's half");
  for (int i = 0; i < 50; ++i) Replace("mine " + std::to_string(i));
  EXPECT_EQ(folder.Read("rank.txt"), "mine 49");
  EXPECT_EQ(folder.Read("rank.txt.new-Ab12Cd"), "another copy's half");
  EXPECT_EQ(test::TemporariesOf(Target()), std::vector<std::string>{"rank.txt.new-Ab12Cd"})
      << "no temporary of its own left behind";
}

TEST_F(ReplaceFileTest, TheNewFileKeepsThePermissionsOfTheOldWhateverTheUmask) {
  ::chmod(folder.DataPath().c_str(), 0755);
  const mode_t umaskBefore = ::umask(022);
  for (mode_t mode : {0600, 0640, 0664, 0604}) {
    ::chmod(Target().c_str(), mode);
    Replace("r");
    EXPECT_EQ(ModeOf(Target()), mode) << std::oct << mode;
  }
  ::umask(umaskBefore);
}

TEST_F(ReplaceFileTest, WithNoOldFileTheNewOneIsReadableByAll) {
  ::chmod(folder.DataPath().c_str(), 0755);
  const mode_t umaskBefore = ::umask(022);
  folder.Remove("rank.txt");
  Replace("first");
  ::umask(umaskBefore);
  EXPECT_EQ(ModeOf(Target()), 0644u);
  EXPECT_EQ(folder.Read("rank.txt"), "first");
}

// A folder a group shares: whoever writes, the file stays the group's to
// read and replace, whatever the writer's umask and the old file's mode.
TEST_F(ReplaceFileTest, InAGroupWritableFolderTheFileIsTheGroups) {
  // Root may give the folder any group; an ordinary user gives it their own.
  const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
  ASSERT_EQ(::chown(folder.DataPath().c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(folder.DataPath().c_str(), 0770), 0);  // not set-group-ID: the game sets the group
  const mode_t umaskBefore = ::umask(077);
  struct Case {
    int oldMode;  // -1: no old file
    mode_t expected;
  };
  for (const Case& c : {Case{-1, 0660}, Case{0600, 0660}, Case{0644, 0664}, Case{0640, 0660}}) {
    if (c.oldMode < 0) {
      folder.Remove("rank.txt");
    } else {
      ::chmod(Target().c_str(), static_cast<mode_t>(c.oldMode));
    }
    Replace("shared");
    EXPECT_EQ(ModeOf(Target()), c.expected) << "old mode " << std::oct << c.oldMode;
    struct stat info {};
    ASSERT_EQ(::stat(Target().c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, group);
  }
  ::umask(umaskBefore);
}

TEST_F(ReplaceFileTest, AFailureNamesTheFileAndLeavesItAsItWas) {
  folder.Write("rank.txt", "old");
  try {
    const test::FailingWrites failing;
    Replace("new rankings");
    ADD_FAILURE() << "the write went through";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("rank.txt: cannot write (File too large)", 0), 0u) << e.what();
  }
  EXPECT_EQ(folder.Read("rank.txt"), "old");
  EXPECT_TRUE(test::TemporariesOf(Target()).empty()) << "the temporary is removed";
}

}  // namespace
}  // namespace tavrin
