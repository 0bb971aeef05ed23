/*
 * Runs a function as the user nobody when the test process is root, in a forked child that sends
 * its result string back through a pipe; otherwise it runs in place.
 */
#include "support/ordinary_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace tavrin::test {

std::string AsOrdinaryUser(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  const passwd* nobody = ::getpwnam("nobody");
  // Without a passwd entry for nobody, 65534 is used for both the user and the group.
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  int pipe[2];
  if (::pipe(pipe) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    ::close(pipe[0]);
    // Groups and group are given up before the user, since after setuid the child could no longer
    // change them; getuid() == 0 catches a root that was not given up. Exit 3 reaches the parent
    // as an abnormal end.
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::getuid() == 0) {
      ::_exit(3);
    }
    const std::string result = work();
    std::size_t written = 0;
    while (written < result.size()) {
      const ssize_t n = ::write(pipe[1], result.data() + written, result.size() - written);
      // _exit rather than exit, so the child runs none of the test process's exit handlers.
      if (n <= 0) ::_exit(4);
      written += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[4096];
  // Reads until end of file, which comes once the child's write end closes at its exit; the parent
  // closed its own copy first so that it does.
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the work as an ordinary user did not end normally (status " +
                             std::to_string(status) + ")");
  }
  return result;
}

}  // namespace tavrin::test
