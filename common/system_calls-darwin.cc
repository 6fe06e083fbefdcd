#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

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

// No O_PATH: folders on the way are opened for searching only.
const int kOpenPathOnly = O_SEARCH;

int OpenLinkItself(int folder, const char* name) {
  int fd = openat(folder, name, O_SYMLINK | O_CLOEXEC);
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
  ssize_t n = freadlink(link, text->data(), text->size());
  text->resize(n < 0 ? 0 : n);
  return n;
}

bool FolderKeepsItsNames(int folder) {
  struct stat st;
  return fstat(folder, &st) == 0 &&
         (st.st_flags & (UF_APPEND | SF_APPEND | UF_IMMUTABLE | SF_IMMUTABLE));
}

std::string OpenFolderPath(int fd) {
  char path[PATH_MAX];
  return fcntl(fd, F_GETPATH, path) == 0 ? path : "";
}

// Its getgrouplist takes int groups.
bool UserGroups(const char* name, gid_t gid, std::vector<gid_t>* groups) {
  std::vector<int> found;
  int n = 16;
  for (int tries = 0; tries < 8; ++tries) {
    found.resize(n);
    int want = n;
    if (getgrouplist(name, static_cast<int>(gid), found.data(), &want) >= 0) {
      groups->assign(found.begin(), found.begin() + want);
      return true;
    }
    n = want > n ? want : 2 * n;
  }
  return false;
}

int64_t ModifiedSeconds(const struct stat& st) { return static_cast<int64_t>(st.st_mtimespec.tv_sec); }

bool SameTimes(const struct stat& a, const struct stat& b) {
  return a.st_mtimespec.tv_sec == b.st_mtimespec.tv_sec && a.st_mtimespec.tv_nsec == b.st_mtimespec.tv_nsec &&
         a.st_ctimespec.tv_sec == b.st_ctimespec.tv_sec && a.st_ctimespec.tv_nsec == b.st_ctimespec.tv_nsec;
}
