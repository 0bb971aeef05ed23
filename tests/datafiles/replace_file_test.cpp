// Replacing a data file through its ".new" file: whatever stands at that name
// is never followed or written through, the new file has the permissions of
// the one it replaces, and a failure leaves the old file as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "datafiles/data_file_error.h"
#include "datafiles/replace_file.h"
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
  std::string Temporary() const { return folder.DataPath() + "rank.txt.new"; }
  void Replace(const std::string& bytes) { ReplaceFile(Target(), bytes, "rank.txt"); }
};

struct Planted {
  const char* name;
  std::function<void(const std::string& temporary, const std::string& victim)> plant;
};

void PrintTo(const Planted& planted, std::ostream* out) { *out << planted.name; }

class PlantedTemporary : public ReplaceFileTest, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedTemporary, IsReplacedWithoutTouchingWhatItLeadsTo) {
  { std::ofstream(Victim()) << "precious"; }
  GetParam().plant(Temporary(), Victim());
  Replace("new rankings");
  EXPECT_EQ(folder.Read("rank.txt"), "new rankings");
  EXPECT_FALSE(fs::is_symlink(Target())) << "rank.txt is a file of its own";
  EXPECT_FALSE(fs::exists(fs::symlink_status(Temporary()))) << "no temporary left behind";
  std::ifstream victim(Victim());
  std::string held((std::istreambuf_iterator<char>(victim)), std::istreambuf_iterator<char>());
  EXPECT_EQ(held, "precious") << "the file behind the planted name is untouched";
  EXPECT_EQ(fs::hard_link_count(Victim()), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedTemporary,
    ::testing::Values(
        Planted{"SymbolicLink", [](auto& temporary, auto& victim) { fs::create_symlink(victim, temporary); }},
        Planted{"HardLink", [](auto& temporary, auto& victim) { fs::create_hard_link(victim, temporary); }},
        // A dangling link: following it would create the victim.
        Planted{"DanglingLink", [](auto& temporary, auto& victim) {
                  fs::create_symlink(victim + ".absent", temporary);
                }},
        // A run killed between creating and renaming its temporary file.
        Planted{"LeftoverOfAKilledRun", [](auto& temporary, auto&) { std::ofstream(temporary) << "half a fi"; }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReplaceFileTest, TheDanglingLinkCreatesNothingWhereItPoints) {
  fs::create_symlink(Victim(), Temporary());
  Replace("x");
  EXPECT_FALSE(fs::exists(Victim()));
}

TEST_F(ReplaceFileTest, TheNewFileKeepsThePermissionsOfTheOldWhateverTheUmask) {
  const mode_t umaskBefore = ::umask(022);
  for (mode_t mode : {0600, 0640, 0664, 0604}) {
    ::chmod(Target().c_str(), mode);
    Replace("r");
    struct stat info {};
    ASSERT_EQ(::stat(Target().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
  }
  ::umask(umaskBefore);
}

TEST_F(ReplaceFileTest, WithNoOldFileTheNewOneIsReadableByAll) {
  const mode_t umaskBefore = ::umask(022);
  folder.Remove("rank.txt");
  Replace("first");
  ::umask(umaskBefore);
  struct stat info {};
  ASSERT_EQ(::stat(Target().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  EXPECT_EQ(folder.Read("rank.txt"), "first");
}

TEST_F(ReplaceFileTest, AFailureNamesTheFileAndLeavesItAsItWas) {
  folder.Write("rank.txt", "old");
  // A folder that is not empty cannot be removed to make way.
  fs::create_directories(Temporary() + "/x");
  try {
    Replace("new");
    ADD_FAILURE() << "the write went through";
  } catch (const DataFileError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("rank.txt: cannot create the new file", 0), 0u) << e.what();
  }
  EXPECT_EQ(folder.Read("rank.txt"), "old");
  EXPECT_TRUE(fs::is_directory(Temporary() + "/x")) << "what stood there is not removed";
}

}  // namespace
}  // namespace tavrin
