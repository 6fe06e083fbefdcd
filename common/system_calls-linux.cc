#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/system_calls-posix.h"

int OpenNonBlockingPipe(int fds[2]) { return pipe2(fds, O_NONBLOCK | O_CLOEXEC); }

int SystemOnlyDosError(int err) {
  return err == ENOMEDIUM ? kDriveNotReady : kHardwareFailure;
}

const int kOpenPathOnly = O_PATH;

int OpenLinkItself(int folder, const char* name) {
  int fd = openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISLNK(st.st_mode))) {
    close(fd);
    errno = EAGAIN;
    return -1;
  }
  return fd;
}

long ReadOpenedLink(int link, std::string* text) {
  text->assign(4096, '\0');
  ssize_t n = readlinkat(link, "", text->data(), text->size());
  text->resize(n < 0 ? 0 : n);
  return n;
}

bool FolderKeepsItsNames(int folder) {
  int flags = 0;
  return ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL));
}

std::string OpenFolderPath(int fd) {
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? path : "";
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

// 32-bit builds take the 64-bit stat (_TIME_BITS=64): times past 2038.
static_assert(sizeof(time_t) == 8);

int64_t ModifiedSeconds(const struct stat& st) { return static_cast<int64_t>(st.st_mtim.tv_sec); }

bool SameTimes(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}
