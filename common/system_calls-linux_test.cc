#include "common/system_calls-posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>

#include "common/io_error.h"
#include "testing/test_dir.h"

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

// A time past 2038 comes back whole; a change of either time, even by a
// nanosecond, is a change.
TEST(SystemCalls, FileTimesAreReadWholeAndComparedToTheNanosecond) {
  TestDir dir;
  dir.Write("F", "x");
  std::string f = dir / "F";
  struct timespec times[2] = {{0, UTIME_OMIT}, {4102444800, 5}};  // 2100-01-01
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  struct stat before, same, after;
  ASSERT_EQ(stat(f.c_str(), &before), 0);
  ASSERT_EQ(stat(f.c_str(), &same), 0);
  EXPECT_EQ(ModifiedSeconds(before), 4102444800);
  EXPECT_TRUE(SameTimes(before, same));
  times[1].tv_nsec = 6;
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  ASSERT_EQ(stat(f.c_str(), &after), 0);
  EXPECT_FALSE(SameTimes(before, after));
}

}  // namespace
