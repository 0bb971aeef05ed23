// The lock beside a data file: one holder at a time, a waiter served once
// the holder lets go or dies, a lock that cannot be had told at once or at
// the limit, and a lock file that a folder's group can lock too.

#include "datafiles/file_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/game_harness.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
 protected:
  test::TempProgramFolder folder;
  std::string File() const { return folder.DataPath() + "rank.txt"; }

  // A child process that takes the lock and reports it on a pipe, then
  // waits to be told to end (a byte on its input) or to be killed.
  pid_t ChildHolding() {
    int held[2], told[2];
    EXPECT_EQ(::pipe(held), 0);
    EXPECT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(held[0]);
      ::close(told[1]);
      const FileLock lock(File());
      const char state = lock.Held() ? 'y' : 'n';
      if (::write(held[1], &state, 1) != 1) ::_exit(3);
      char end;
      (void)::read(told[0], &end, 1);
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(told[0]);
    char state = 0;
    EXPECT_EQ(::read(held[0], &state, 1), 1);
    EXPECT_EQ(state, 'y') << "the child could not take the lock";
    ::close(held[0]);
    tell_ = told[1];
    return child;
  }

  // Tells the child to end, or kills it; waits for it either way.
  void End(pid_t child, bool kill) {
    if (kill) {
      ::kill(child, SIGKILL);
    } else {
      ASSERT_EQ(::write(tell_, "x", 1), 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(tell_);
  }

  int tell_ = -1;
};

TEST_F(FileLockTest, OneHolderAtATime) {
  {
    const FileLock first(File());
    ASSERT_TRUE(first.Held()) << first.Failure();
    // Another open of the lock file is another holder, even in one process.
    const FileLock second(File(), 50ms);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Failure(), File() + ".lock: another copy has held the lock for more than 0.05 s");
  }
  const FileLock again(File(), 0ms);
  EXPECT_TRUE(again.Held()) << "let go with its holder: " << again.Failure();
  EXPECT_TRUE(fs::is_regular_file(File() + ".lock")) << "the lock file stays";
}

TEST_F(FileLockTest, AWaiterIsServedWhenTheHolderLetsGoOrDies) {
  for (bool kill : {false, true}) {
    SCOPED_TRACE(kill ? "holder killed" : "holder let go");
    const pid_t child = ChildHolding();
    EXPECT_FALSE(FileLock(File(), 0ms).Held());
    End(child, kill);
    const FileLock lock(File(), 0ms);
    EXPECT_TRUE(lock.Held()) << lock.Failure();
  }
}

// Waiting in this process while a child holds the lock: the waiter is served
// within the limit once the child lets go, without a signal.
TEST_F(FileLockTest, AWaiterWaitsForTheHolder) {
  const pid_t child = ChildHolding();
  // A second child tells the holder to end a moment after this one waits.
  const pid_t teller = ::fork();
  if (teller == 0) {
    ::usleep(100000);
    ::_exit(::write(tell_, "x", 1) == 1 ? 0 : 3);
  }
  const FileLock lock(File());
  EXPECT_TRUE(lock.Held()) << lock.Failure();
  int status = 0;
  ::waitpid(teller, &status, 0);
  ::waitpid(child, &status, 0);
  ::close(tell_);
}

TEST_F(FileLockTest, ALockFileThatCannotBeOpenedFailsAtOnce) {
  struct Case {
    const char* what;
    std::string file;
    const char* why;
  };
  fs::create_directory(folder.DataPath() + "folder.txt.lock");
  fs::create_symlink(folder.Path() + "/victim", folder.DataPath() + "linked.txt.lock");
  for (const Case& c : {Case{"missing folder", folder.Path() + "/missing/rank.txt", "No such file or directory"},
                        Case{"a folder", folder.DataPath() + "folder.txt", "Is a directory"},
                        Case{"a link", folder.DataPath() + "linked.txt", "Too many levels of symbolic links"}}) {
    const FileLock lock(c.file);
    EXPECT_FALSE(lock.Held()) << c.what;
    EXPECT_EQ(lock.Failure(), c.file + ".lock: cannot open the lock file (" + c.why + ")") << c.what;
  }
  EXPECT_FALSE(fs::exists(folder.Path() + "/victim")) << "a link is never followed";
}

TEST_F(FileLockTest, InAGroupWritableFolderTheLockFileIsTheGroupsToo) {
  const gid_t group = ::geteuid() == 0 ? 4242 : ::getegid();
  ASSERT_EQ(::chown(folder.DataPath().c_str(), static_cast<uid_t>(-1), group), 0);
  ASSERT_EQ(::chmod(folder.DataPath().c_str(), 0770), 0);
  const mode_t umaskBefore = ::umask(077);
  { const FileLock lock(File()); }
  ::umask(umaskBefore);
  struct stat info {};
  ASSERT_EQ(::stat((File() + ".lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0660u);
  EXPECT_EQ(info.st_gid, group);
}

}  // namespace
}  // namespace tavrin
