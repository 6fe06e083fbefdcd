#include "common/system_calls-posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"

namespace {

TEST(SystemCalls, ADriveWithoutItsMediumIsNotReady) {
  EXPECT_EQ(DosErrorFromErrno(ENOMEDIUM), kDriveNotReady);
  EXPECT_EQ(SystemOnlyDosError(EBADF), kHardwareFailure);
}

TEST(SystemCalls, ThePipesEndsAreNonBlockingAndClosedOnExec) {
  int fds[2];
  ASSERT_EQ(OpenNonBlockingPipe(fds), 0);
  for (int fd : fds) {
    EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK) << fd;
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
    close(fd);
  }
}

}  // namespace
