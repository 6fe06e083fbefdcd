#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/disk_interface.h"
#include "common/dos_path-posix.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/link_rule.h"
#include "common/signals.h"

namespace {

mode_t CurrentUmask() {
  mode_t m = ::umask(0);
  ::umask(m);
  return m;
}

// A call cut short by a signal goes on, unless it was the break key: then
// the operation fails and the program ends with the break. A break already
// noted fails the call before it can block.
bool Broken() {
  if (!BreakRequested()) return false;
  errno = EINTR;
  return true;
}
bool Retry(int err) { return err == EINTR && !BreakRequested(); }

// Looking up a name on a hung share waits as long as opening it.
ResolvedPath Resolve(std::string_view name, bool knownMissing = false) {
  BlockingCall call;
  return ResolveDosPath(name, knownMissing);
}

int OpenRetried(const char* path, int flags) {
  for (;;) {
    BlockingCall call;
    int fd = Broken() ? -1 : ::open(path, flags, 0666);
    if (fd >= 0 || !Retry(errno)) return fd;
  }
}

class PosixFile : public DiskFile {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  long Read(uint8_t* buf, size_t n) override {
    for (;;) {
      ssize_t got;
      {
        BlockingCall call;
        got = Broken() ? -1 : ::read(fd_, buf, n);
      }
      if (got >= 0) return got;
      if (!Retry(errno)) return -DosErrorFromErrno(errno);
    }
  }

  long Write(const uint8_t* buf, size_t n) override {
    size_t done = 0;
    while (done < n) {
      ssize_t put;
      {
        BlockingCall call;
        put = Broken() ? -1 : ::write(fd_, buf + done, n - done);
      }
      if (put < 0 && Retry(errno)) continue;
      if (put < 0) return -DosErrorFromErrno(errno);
      if (put == 0) return -kDiskWriteError;
      done += put;
    }
    return static_cast<long>(done);
  }

  int Seek(uint64_t pos) override {
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return DosErrorFromErrno(errno);
    return 0;
  }

  int Close() override {
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
    return 0;
  }

 private:
  int fd_;
};

int OpenResolved(std::string_view name, int flags, std::unique_ptr<DiskFile>* out) {
  // A file named exactly as it is on disk opens at once; only a name that
  // is not there as written (other case, or to be created) is looked up.
  int fd = flags & O_CREAT ? -1 : OpenRetried(SlashedDosName(name).c_str(), flags | O_CLOEXEC);
  if (fd < 0 && (flags & O_CREAT || errno == ENOENT)) {
    ResolvedPath p = Resolve(name, !(flags & O_CREAT));
    if (p.error) return p.error;
    if (!p.exists && !(flags & O_CREAT)) return kFileNotFound;
    fd = OpenRetried(p.host.c_str(), flags | O_CLOEXEC);
    // A create that finds no directory to put the file in (a link into one
    // that has gone) is a missing path, as on DOS.
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT)) return kPathNotFound;
  }
  if (fd < 0) return DosErrorFromErrno(errno);
  // Opened for writing, a directory fails by itself (EISDIR).
  if ((flags & O_ACCMODE) == O_RDONLY) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return kAccessDenied;
    }
  }
  *out = std::make_unique<PosixFile>(fd);
  return 0;
}

class Disk : public DiskInterface {
 public:
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, O_RDWR, out);
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, O_RDONLY, out);
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, O_RDWR | O_CREAT | O_TRUNC, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  int LookAt(std::string_view name, DiskEntry* out) override;
};

int Disk::LookAt(std::string_view name, DiskEntry* out) {
  ResolvedPath p = Resolve(name);
  if (p.error) return p.error;
  if (!p.exists) return kFileNotFound;
  struct stat st;
  int err = 0;
  {
    BlockingCall call;  // a hung share hangs the look as it hangs an open
    if (stat(p.host.c_str(), &st) != 0) err = errno;
  }
  if (err) return DosErrorFromErrno(err);
  out->type = S_ISREG(st.st_mode)    ? DiskEntry::kFile
              : S_ISDIR(st.st_mode)  ? DiskEntry::kFolder
              : S_ISFIFO(st.st_mode) ? DiskEntry::kFifo
                                     : DiskEntry::kOther;
  out->size = static_cast<uint64_t>(st.st_size);
  return 0;
}

int Disk::ReplaceWhole(std::string_view name, std::string_view content) {
  ResolvedPath p = Resolve(name);
  if (p.error) return p.error;
  mode_t mode = 0666 & ~CurrentUmask();
  struct stat st;
  if (p.exists) {
    // A bulletin linked in from the board's own tree stays a link: the new
    // file takes the place of its target.
    std::string target;
    if (int code = FollowLinks(p.host, &target)) return code;
    if (!target.empty() && stat(target.c_str(), &st) == 0) {
      p.host = target;
    } else {
      if (!target.empty() && errno != ENOENT) return DosErrorFromErrno(errno);
      p.exists = false;  // a link to nothing: the new file takes its place
    }
  }
  if (p.exists) {
    if (S_ISDIR(st.st_mode)) return kAccessDenied;
    // The old file must be one we could have emptied and written.
    int probe = OpenRetried(p.host.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return DosErrorFromErrno(errno);
    ::close(probe);
    mode = st.st_mode & 07777;
  }
  size_t slash = p.host.rfind('/');
  std::string dir = slash == std::string::npos ? "" : p.host.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? p.host : p.host.substr(slash + 1);
  std::string temp = dir + "." + base + ".XXXXXX";
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return kPathNotFound;
    return DosErrorFromErrno(errno);
  }
  PendingTempFile pending(temp);
  PosixFile file(fd);
  long put = file.Write(reinterpret_cast<const uint8_t*>(content.data()), content.size());
  int code = put < 0 ? static_cast<int>(-put) : 0;
  // Owner and group too, where we may (a run as root for a board's user).
  if (!code && p.exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
    (void)!::fchown(fd, st.st_uid, st.st_gid);
  if (!code && ::fchmod(fd, mode) != 0) code = DosErrorFromErrno(errno);
  if (!code) {
    BlockingCall call;
    if (::fsync(fd) != 0) code = DosErrorFromErrno(errno);
  }
  int closed = file.Close();
  if (!code) code = closed;
  if (!code && ::rename(temp.c_str(), p.host.c_str()) != 0) code = DosErrorFromErrno(errno);
  if (code) {
    ::unlink(temp.c_str());
    return code;
  }
  pending.Release();
  return 0;
}

}  // namespace

DiskInterface& RealDisk() {
  static Disk disk;
  return disk;
}
