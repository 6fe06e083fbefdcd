#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/system_calls-posix.h"

int OpenNonBlockingPipe(int fds[2]) { return pipe2(fds, O_NONBLOCK | O_CLOEXEC); }

int SystemOnlyDosError(int err) {
  return err == ENOMEDIUM ? kDriveNotReady : kHardwareFailure;
}
