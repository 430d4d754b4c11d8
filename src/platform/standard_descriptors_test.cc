#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// In a child process, whose descriptors the test may close: which of 0, 1 and 2 are closed, and
// what the child's exit code says (0: all three on /dev/null or as they were, and the next file
// opened takes a number above them).
int RunWithClosed(bool in, bool out, bool error) {
  const pid_t child = fork();
  if (child == 0) {
    if (in) close(STDIN_FILENO);
    if (out) close(STDOUT_FILENO);
    if (error) close(STDERR_FILENO);
    OpenMissingStandardDescriptors();
    struct stat null_device;
    if (stat("/dev/null", &null_device) != 0) _exit(10);
    const bool closed[] = {in, out, error};
    for (int fd = 0; fd <= 2; ++fd) {
      struct stat st;
      if (fstat(fd, &st) != 0) _exit(20 + fd);
      const bool on_null = st.st_rdev == null_device.st_rdev && S_ISCHR(st.st_mode);
      if (closed[fd] && !on_null) _exit(30 + fd);
      const int flags = fcntl(fd, F_GETFL) & O_ACCMODE;
      if (closed[fd] && flags != (fd == 0 ? O_RDONLY : O_WRONLY)) _exit(40 + fd);
    }
    const int next = open("/dev/null", O_RDONLY);
    _exit(next > 2 ? 0 : 50);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardDescriptors, ClosedOnesAreOpenedOnDevNullSoThatNoFileTakesTheirNumbers) {
  for (int closed = 0; closed < 8; ++closed) {
    EXPECT_EQ(RunWithClosed(closed & 1, closed & 2, closed & 4), 0) << closed;
  }
}

}  // namespace
}  // namespace platform
