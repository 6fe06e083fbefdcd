#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/system_calls-posix.h"

int OpenNonBlockingPipe(int fds[2]) { return pipe2(fds, O_NONBLOCK | O_CLOEXEC); }

int SystemOnlyDosError(int err) {
  return err == ENOMEDIUM ? kDriveNotReady : kHardwareFailure;
}

bool UserGroups(const char* name, gid_t gid, std::vector<gid_t>* groups) {
  int n = 16;
  for (int tries = 0; tries < 8; ++tries) {
    groups->resize(n);
    int want = n;
    if (getgrouplist(name, gid, groups->data(), &want) >= 0) {
      groups->resize(want);
      return true;
    }
    n = want > n ? want : 2 * n;
  }
  return false;
}
