#include <fcntl.h>
#include <unistd.h>

#include "common/io_error.h"
#include "common/system_calls-posix.h"

// No pipe2: the flags are set one end at a time, before the pipe is used.
int OpenNonBlockingPipe(int fds[2]) {
  if (pipe(fds) != 0) return -1;
  for (int i = 0; i < 2; ++i)
    if (fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(fds[i], F_SETFL, fcntl(fds[i], F_GETFL) | O_NONBLOCK) != 0) {
      close(fds[0]);
      close(fds[1]);
      fds[0] = fds[1] = -1;
      return -1;
    }
  return 0;
}

int SystemOnlyDosError(int) { return kHardwareFailure; }
