#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "common/board_owner-posix.h"
#include "common/buffered_output.h"
#include "common/disk_interface.h"
#include "common/disk_realisation.h"
#include "common/dos_path-posix.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/link_rule.h"
#include "common/link_rule-posix.h"
#include "common/plan_facts.h"
#include "common/real_disk-posix.h"
#include "common/signals.h"
#include "common/system_calls-posix.h"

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

// All of buf, or the negative DOS code of what stopped it; a short write
// goes on with the rest.
long WriteAll(int fd, const uint8_t* buf, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t put;
    {
      BlockingCall call;
      put = Broken() ? -1 : ::write(fd, buf + done, n - done);
    }
    if (put < 0 && Retry(errno)) continue;
    if (put < 0) return -DosErrorFromErrno(errno);
    if (put == 0) return -kDiskWriteError;
    done += put;
  }
  return static_cast<long>(done);
}

class PosixFile : public DiskFile {
 public:
  // openedSize: the size the open's own fstat found, which the first look
  // at the size takes instead of asking again; -1 for none.
  explicit PosixFile(int fd, int64_t openedSize = -1) : fd_(fd), openedSize_(openedSize) {}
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

  long Write(const uint8_t* buf, size_t n) override { return WriteAll(fd_, buf, n); }

  int Seek(uint64_t pos) override {
    if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0) return DosErrorFromErrno(errno);
    return 0;
  }

  int64_t Size() override {
    if (int64_t known = openedSize_; known >= 0) {
      openedSize_ = -1;
      return known;
    }
    struct stat st;
    return fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : -1;
  }

  int Close() override {
    int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return DosErrorFromErrno(errno);
    return 0;
  }

 private:
  int fd_;
  int64_t openedSize_;
};

}  // namespace

bool NoFileInput(const struct stat& st) {
  if (S_ISSOCK(st.st_mode)) return true;
  if (!S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode)) return false;
  static const dev_t kNull = [] {
    struct stat n;
    return ::stat("/dev/null", &n) == 0 ? n.st_rdev : static_cast<dev_t>(-1);
  }();
  return !(S_ISCHR(st.st_mode) && st.st_rdev == kNull);
}

namespace {

// known: the file's status, when the caller has just taken it.
int Finish(int fd, int flags, std::unique_ptr<DiskFile>* out, const struct stat* known = nullptr) {
  struct stat st;
  bool seen = known ? (st = *known, true) : fstat(fd, &st) == 0;
  if (seen && (NoFileInput(st) || ((flags & O_ACCMODE) == O_RDONLY && S_ISDIR(st.st_mode)))) {
    // Opened for writing, a directory fails by itself (EISDIR).
    ::close(fd);
    return kAccessDenied;
  }
  *out = std::make_unique<PosixFile>(fd, seen && S_ISREG(st.st_mode) ? st.st_size : -1);
  return 0;
}

int OpenResolved(std::string_view name, int flags, std::unique_ptr<DiskFile>* out, WalkTrail* trail);

// Run as root, the way to an input is walked as the bulletin's is, links
// judged by the same rule: no one else's link makes root's run read another
// file into a public bulletin. A refused link is a file that cannot be opened.
// The trail lets the next input in the same folder start there.
// A file of the folder the last walk opened safely: one openat there, one
// fstat for the rule, its kind and its size. 0 or a DOS code when it was
// opened or refused; -1 when the walk must find it (another folder, a name
// not there as written, a link, a failure the walk will name).
int OpenInHeldFolder(std::string_view name, int flags, std::unique_ptr<DiskFile>* out,
                     WalkTrail* trail) {
  std::string entry;
  int at = HeldFolderFor(*trail, name, RunUser(), &entry);
  if (at < 0) return -1;
  int fd;
  {
    BlockingCall call;
    fd = Broken() ? -1 : ::openat(at, entry.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  }
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) return -1;
  // Most files of a board's folder pass the rule as the folder does: their
  // paths are made only for one that does not.
  if (RootRuleJudges() && RootRuleFor(&trail->route.folderSt, st) != RootVerdict::kGoOn) {
    const WalkTrail::Route& r = trail->route;
    std::string host = r.folderHost;
    if (!host.empty() && host.back() != '/') host += '/';
    RootStep step = JudgeRootPart(&r.folderSt, r.folderHost, st, host + entry, at);
    if (step != RootStep::kGoOn) {
      ::close(fd);
      if (step == RootStep::kRefused) return kAccessDenied;
      *trail = WalkTrail();
      return OpenResolved(name, flags, out, trail);
    }
  }
  return Finish(fd, flags, out, &st);
}

int OpenWalked(std::string_view name, int flags, std::unique_ptr<DiskFile>* out, WalkTrail* trail) {
  if (trail && !(flags & O_CREAT))
    if (int code = OpenInHeldFolder(name, flags, out, trail); code >= 0) return code;
  DosWalk w;
  {
    BlockingCall call;
    w = WalkDosName(name, true, trail);
  }
  if (name.empty()) return flags & O_CREAT ? kPathNotFound : kFileNotFound;
  if (w.code) return w.code;
  if (!w.exists && !(flags & O_CREAT)) return kFileNotFound;
  // A create through a link that leads nowhere finds no folder for the file.
  if (w.dangling) return kPathNotFound;
  for (;;) {
    int fd;
    {
      BlockingCall call;
      fd = Broken() ? -1
                    : ::openat(w.folder.Get(), w.entry.c_str(),
                               flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    }
    struct stat got;
    if (fd >= 0 && ::fstat(fd, &got) != 0) {
      int err = errno;
      ::close(fd);
      return DosErrorFromErrno(err);
    }
    if (fd >= 0 && RootRuleJudges()) {
      // Not the file the walk judged (made since, or swapped): judged now,
      // closed unread where it makes the run another user.
      struct stat folder;
      if (got.st_ino != w.st.st_ino || got.st_dev != w.st.st_dev || got.st_uid != w.st.st_uid ||
          got.st_mode != w.st.st_mode) {
        RootStep step = ::fstat(w.folder.Get(), &folder) != 0
                            ? RootStep::kRefused
                            : JudgeRootPart(&folder, w.folderHost, got, w.Target(), w.folder.Get());
        if (step != RootStep::kGoOn) {
          ::close(fd);
          if (step == RootStep::kRefused) return kAccessDenied;
          if (trail) *trail = WalkTrail();
          return OpenResolved(name, flags, out, trail);
        }
      }
    }
    if (fd >= 0) return Finish(fd, flags, out, &got);
    if (Retry(errno)) continue;
    if (errno == ELOOP) return kAccessDenied;  // became a link after the walk
    if (errno == ENOENT) return flags & O_CREAT ? kPathNotFound : kFileNotFound;
    return DosErrorFromErrno(errno);
  }
}

int OpenResolved(std::string_view name, int flags, std::unique_ptr<DiskFile>* out, WalkTrail* trail) {
  BeginRootRule(name);
  if (RunUser() == 0) return OpenWalked(name, flags, out, trail);
  if (trail->route.folder.Get() >= 0) *trail = WalkTrail();  // held as root before the switch
  flags |= O_NOCTTY | O_CLOEXEC;
  // A file named exactly as it is on disk opens at once; only a name that
  // is not there as written (other case, or to be created) is looked up.
  int fd = flags & O_CREAT ? -1 : OpenRetried(SlashedDosName(name).c_str(), flags);
  if (fd < 0 && (flags & O_CREAT || errno == ENOENT)) {
    ResolvedPath p = Resolve(name, !(flags & O_CREAT));
    if (p.error) return p.error;
    if (!p.exists && !(flags & O_CREAT)) return kFileNotFound;
    fd = OpenRetried(p.host.c_str(), flags);
    // A create that finds no directory to put the file in (a link into one
    // that has gone) is a missing path, as on DOS.
    if (fd < 0 && errno == ENOENT && (flags & O_CREAT)) return kPathNotFound;
  }
  if (fd < 0) return DosErrorFromErrno(errno);
  return Finish(fd, flags, out);
}

}  // namespace

const char* KindOf(mode_t mode) { return KindOf(TypeOfMode(mode)); }

FileStat::Type TypeOfMode(mode_t mode) {
  return S_ISREG(mode)    ? FileStat::kFile
         : S_ISDIR(mode)  ? FileStat::kFolder
         : S_ISCHR(mode)  ? FileStat::kCharDevice
         : S_ISBLK(mode)  ? FileStat::kBlockDevice
         : S_ISFIFO(mode) ? FileStat::kFifo
         : S_ISSOCK(mode) ? FileStat::kSocket
                          : FileStat::kOther;
}

const char* KindOf(FileStat::Type type) {
  switch (type) {
    case FileStat::kFolder:
      return "a folder";
    case FileStat::kFifo:
      return "a FIFO";
    case FileStat::kSocket:
      return "a socket";
    case FileStat::kCharDevice:
      return "a character device";
    case FileStat::kBlockDevice:
      return "a block device";
    case FileStat::kFile:
    case FileStat::kOther:
      break;
  }
  return "no regular file";
}

namespace {

std::string Octal(unsigned mode) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", mode & 07777);
  return buf;
}

// The temporary file of a replace: "." and the name, cut where the whole
// would not fit in the folder, "." and six letters or digits, the first of
// them from the process id, so no two live runs can pick the same one.
constexpr size_t kTempTail = 7;  // ".XXXXXX"
const char kTempLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string TempName(const std::string& entry, size_t nameMax, unsigned attempt) {
  size_t keep = entry.size();
  if (1 + keep + kTempTail > nameMax) keep = nameMax > 1 + kTempTail ? nameMax - 1 - kTempTail : 1;
  std::string t = "." + entry.substr(0, keep) + ".";
  uint64_t salt = attempt * 0x9E3779B1ull + static_cast<uint64_t>(::time(nullptr));
  uint64_t v = (static_cast<uint64_t>(::getpid()) << 13) | (salt & 0x1FFF);
  for (int i = 0; i < 6; ++i, v /= 62) t += kTempLetters[v % 62];
  return t;
}

bool IsTempOf(std::string_view n, const std::string& entry, size_t nameMax) {
  if (n.size() < 2 + kTempTail || n[0] != '.' || n[n.size() - kTempTail] != '.') return false;
  for (char c : n.substr(n.size() - 6))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  std::string_view prefix = n.substr(1, n.size() - 1 - kTempTail);
  if (!std::string_view(entry).starts_with(prefix)) return false;
  return prefix.size() == entry.size() || n.size() == nameMax;
}

// A temporary file no live run holds: its lock is free. Taking the lock
// and finding the name still on the same file makes it ours to remove.
bool StaleTemp(int folder, const char* n, bool remove) {
  HostFd fd(::openat(folder, n, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st, again;
  if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) return false;
  if (::fstatat(folder, n, &again, AT_SYMLINK_NOFOLLOW) != 0 || again.st_ino != st.st_ino ||
      again.st_dev != st.st_dev)
    return false;
  return !remove || ::unlinkat(folder, n, 0) == 0;
}

// The stale temporaries of this name in the folder, removed or only counted.
int StaleTemps(int listing, int folder, const std::string& entry, size_t nameMax, bool remove) {
  int dup = ::openat(listing, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dup < 0) return 0;
  DIR* d = ::fdopendir(dup);
  if (!d) {
    ::close(dup);
    return 0;
  }
  std::vector<std::string> found;
  while (dirent* e = ::readdir(d))
    if (IsTempOf(e->d_name, entry, nameMax)) found.emplace_back(e->d_name);
  ::closedir(d);
  int n = 0;
  for (const std::string& f : found) n += StaleTemp(folder, f.c_str(), remove);
  return n;
}

// A replace's plan, with what carrying it out needs kept open.
struct Prepared {
  DosWalk walk;
  HostFd listing;  // the folder opened for reading: for fsync, its flags, its names
  size_t nameMax = 255;
};

ReplacePlan Plan(std::string_view name, Prepared* prep) {
  ReplacePlan plan;
  plan.name = name;
  BeginRootRule(name);
  DosWalk& w = prep->walk;
  {
    BlockingCall call;
    w = WalkDosName(name, true, nullptr, true);
  }
  plan.host = w.host.empty() ? SlashedDosName(name) : w.host;
  plan.writesTo = w.code ? plan.host : w.Target();
  plan.folder = w.folderHost;
  auto facts = std::make_shared<PlanFacts>(
      PlanFacts{w.missingPart, w.lookedIn, w.link, w.pointsTo, w.linkOwner, "", w.steps});
  plan.facts = facts;
  auto stop = [&](ReplacePlan::Stop why, int code) {
    plan.stop = why;
    plan.code = code;
    return plan;
  };
  if (w.code) return stop(w.stop, w.code);
  std::string shownFolder = w.folderHost.empty() ? "the current folder" : w.folderHost;
  facts->steps.insert(facts->steps.begin(),
                    "opens each folder on the way to " + shownFolder +
                        " from the one before, following only the links the rule allows");
  const uid_t user = ::geteuid();
  plan.mode = 0666 & ~CurrentUmask();
  plan.owner = user;
  plan.group = ::getegid();
  if (w.exists) {
    plan.exists = true;
    if (!S_ISREG(w.st.st_mode)) {
      facts->what = KindOf(w.st.st_mode);
      return stop(ReplacePlan::kNotAFile, kAccessDenied);
    }
    // Opened for writing without following a link, and closed again: the
    // old file must be one the runner could have emptied and written, and
    // its owner and mode come from the file itself, not from a name.
    int fd = ::openat(w.folder.Get(), w.entry.c_str(),
                      O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    plan.owner = w.st.st_uid;
    plan.group = w.st.st_gid;
    plan.mode = w.st.st_mode & 07777;
    if (fd < 0) {
      if (errno == ELOOP || errno == ENXIO) return stop(ReplacePlan::kOther, kAccessDenied);
      return stop(ReplacePlan::kOldNotWritable, DosErrorFromErrno(errno));
    }
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_ino == w.st.st_ino &&
                st.st_dev == w.st.st_dev;
    ::close(fd);
    if (!same) return stop(ReplacePlan::kOther, kAccessDenied);  // changed while looked at
    plan.owner = st.st_uid;
    plan.group = st.st_gid;
    plan.mode = st.st_mode & 07777;
    facts->steps.push_back("opens the old file " + plan.writesTo +
                         " for writing, without following a link, and takes its owner and mode " +
                         Octal(plan.mode));
  }
  struct stat folder;
  if (::fstat(w.folder.Get(), &folder) != 0) return stop(ReplacePlan::kOther, DosErrorFromErrno(errno));
  if (::faccessat(w.folder.Get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
    return stop(ReplacePlan::kFolderNotWritable, DosErrorFromErrno(errno));
  // In a sticky folder only a file's owner, the folder's or root may put
  // another file in its place.
  if ((folder.st_mode & S_ISVTX) && plan.exists && user != 0 && plan.owner != user &&
      folder.st_uid != user)
    return stop(ReplacePlan::kStickyFolder, kAccessDenied);
  prep->listing.Reset(::openat(w.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (prep->listing.Get() >= 0) {
    if (FolderKeepsItsNames(prep->listing.Get()))
      return stop(ReplacePlan::kFolderAppendOnly, kAccessDenied);
    long max = ::fpathconf(prep->listing.Get(), _PC_NAME_MAX);
    if (max > 0) prep->nameMax = static_cast<size_t>(max);
    if (int stale = StaleTemps(prep->listing.Get(), w.folder.Get(), w.entry, prep->nameMax, false))
      facts->steps.push_back("removes " + std::to_string(stale) +
                           " temporary file(s) of this name that no live run holds");
  }
  // The plain mode bits only: a bulletin never carries setuid, setgid or sticky.
  plan.mode &= 0777;
  std::string sets = "sets mode " + Octal(plan.mode);
  if (plan.owner != user || plan.group != ::getegid()) {
    if (user == 0)
      sets += ", owner " + std::to_string(plan.owner) + " and group " + std::to_string(plan.group);
    else
      sets += "; the new file is the runner's, who may not give it to user " +
              std::to_string(plan.owner);
  }
  facts->steps.push_back("writes the new file as a temporary file beside it, " + sets +
                       ", fsyncs it, renames it over " + w.entry + " and fsyncs the folder");
  return plan;
}

// The path an ending signal removes the temporary by: through the folder
// the walk opened where the system has such a path, so no folder swapped
// since counts.
std::string HandlerPath(const Prepared& prep, const std::string& temp) {
  std::string viaFd = OpenFolderPath(prep.walk.folder.Get());
  if (!viaFd.empty()) return viaFd + "/" + temp;
  std::string p = prep.walk.folderHost;
  if (!p.empty() && p.back() != '/') p += '/';
  return p + temp;
}

class Disk : public DiskRealisation {
 protected:
  int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, O_RDWR, out, &trail_);
  }
  int DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, O_RDONLY, out, &trail_);
  }
  int DoStat(std::string_view name, FileStat* out) override {
    ResolvedPath p = Resolve(name);
    if (p.error) return p.error;
    if (!p.exists) return kFileNotFound;
    struct stat st;
    static_assert(sizeof st.st_size == 8);  // 32-bit builds too (_FILE_OFFSET_BITS=64)
    for (;;) {
      BlockingCall call;
      if (Broken()) return DosErrorFromErrno(errno);
      if (::stat(p.host.c_str(), &st) == 0) break;
      if (!Retry(errno)) return DosErrorFromErrno(errno);
    }
    FileStat::Type type = S_ISREG(st.st_mode)    ? FileStat::kFile
                          : S_ISDIR(st.st_mode)  ? FileStat::kFolder
                          : S_ISCHR(st.st_mode)  ? FileStat::kCharDevice
                          : S_ISBLK(st.st_mode)  ? FileStat::kBlockDevice
                          : S_ISFIFO(st.st_mode) ? FileStat::kFifo
                          : S_ISSOCK(st.st_mode) ? FileStat::kSocket
                                                 : FileStat::kOther;
    *out = {type, static_cast<uint64_t>(st.st_size), ModifiedSeconds(st),
            static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return 0;
  }
  int DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    int code = OpenResolved(name, O_RDWR | O_CREAT | O_TRUNC, out, &trail_);
    if (!code) NoteOpenedForWriting(name);
    return code;
  }
  int DoReplaceWhole(std::string_view name, std::string_view content) override {
    return ReplaceWholeFrom(name, [content](const ContentSink& put) { return put(content); });
  }
  int DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override;
  ReplacePlan DoPlanReplace(std::string_view name) override {
    Prepared prep;
    return Plan(name, &prep);
  }
  int DoWriteOutput(std::string_view name, std::string_view content) override;

  ResolvedPath DoLocate(std::string_view name) override { return ResolveDosPath(name); }
  int DoListFolder(std::string_view folder, std::vector<std::string>* names) override;
  int DoReadLink(std::string_view path, std::string* target) override;
  int DoLookAt(std::string_view path, HostEntry* out) override;
  int DoPermits(std::string_view path, std::string_view bits) override;
  std::string DoRealPath(std::string_view path) override;
  ReplacePlan::Stop DoWalkTo(std::string_view name, PlanFacts* facts) override;

 private:
  WalkTrail trail_;  // the inputs' walks, as root
};

// The host path as the calls below take it: "" is the current folder.
std::string HostPathOf(std::string_view path) { return path.empty() ? "." : std::string(path); }

int Disk::DoListFolder(std::string_view folder, std::vector<std::string>* names) {
  names->clear();
  DIR* d = ::opendir(HostPathOf(folder).c_str());
  if (!d) return DosErrorFromErrno(errno);
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names->push_back(n);
  }
  ::closedir(d);
  std::sort(names->begin(), names->end());
  return 0;
}

int Disk::DoReadLink(std::string_view path, std::string* target) {
  char buf[4096];
  ssize_t n = ::readlink(HostPathOf(path).c_str(), buf, sizeof buf);
  if (n < 0) return DosErrorFromErrno(errno);
  target->assign(buf, static_cast<size_t>(n));
  return 0;
}

int Disk::DoLookAt(std::string_view path, HostEntry* out) {
  std::string host = HostPathOf(path);
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return DosErrorFromErrno(errno);
  *out = {};
  out->link = S_ISLNK(st.st_mode);
  if (out->link && ::stat(host.c_str(), &st) != 0) {
    out->leadsNowhere = true;
    return 0;
  }
  out->type = TypeOfMode(st.st_mode);
  out->noInput = NoFileInput(st);
  out->owner = st.st_uid;
  out->group = st.st_gid;
  out->mode = st.st_mode & 07777;
  return 0;
}

int Disk::DoPermits(std::string_view path, std::string_view bits) {
  int want = 0;
  for (char b : bits) want |= b == 'r' ? R_OK : b == 'w' ? W_OK : X_OK;
  if (::faccessat(AT_FDCWD, HostPathOf(path).c_str(), want, AT_EACCESS) != 0)
    return DosErrorFromErrno(errno);
  return 0;
}

std::string Disk::DoRealPath(std::string_view path) {
  char* real = ::realpath(HostPathOf(path).c_str(), nullptr);
  if (!real) return "";
  std::string s = real;
  std::free(real);
  return s;
}

ReplacePlan::Stop Disk::DoWalkTo(std::string_view name, PlanFacts* facts) {
  DosWalk w;
  {
    BlockingCall call;
    w = WalkDosName(name, true);
  }
  *facts = {w.missingPart, w.lookedIn, w.link, w.pointsTo, w.linkOwner, "", w.steps};
  return w.stop;
}

// The plan, carried out: a temporary file made in the folder the walk
// opened, written, flushed, renamed over the name, the folder flushed, so
// that success means the new file survives a power cut. The temporary is
// registered for removal before it exists and is locked while it lives, so
// no break or signal leaves it behind and the next run removes one that a
// killed run left.
class OpenReplace : public PendingReplace {
 public:
  Prepared prep;
  ReplacePlan plan;
  std::optional<PendingTempFile> pending;
  std::string temp;
  int fd = -1;

  // Whatever ends the writing early, an exception of the caller's too,
  // takes the temporary with it.
  ~OpenReplace() override {
    out_.reset();
    if (fd >= 0 && armed_) ::unlinkat(prep.walk.folder.Get(), temp.c_str(), 0);
    if (fd >= 0) ::close(fd);
  }
  // The first failure stands, whatever the caller does after it.
  int Write(std::string_view piece) override {
    if (!out_)
      out_.emplace([this](std::string_view bytes) {
        long put = WriteAll(fd, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return put < 0 ? static_cast<int>(-put) : 0;
      });
    return out_->Put(piece);
  }
  int Commit() override;

 private:
  std::optional<BufferedOutput> out_;
  bool armed_ = true;
};

int Disk::DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) {
  auto r = std::make_unique<OpenReplace>();
  Prepared& prep = r->prep;
  r->plan = Plan(name, &prep);
  if (r->plan.code) return r->plan.code;
  const int folder = prep.walk.folder.Get();
  const std::string& entry = prep.walk.entry;
  if (prep.listing.Get() >= 0) StaleTemps(prep.listing.Get(), folder, entry, prep.nameMax, true);

  std::optional<PendingTempFile>& pending = r->pending;
  std::string& temp = r->temp;
  int fd = -1;
  for (unsigned attempt = 0; fd < 0; ++attempt) {
    if (attempt == 100) return kAccessDenied;
    temp = TempName(entry, prep.nameMax, attempt);
    pending.reset();
    pending.emplace(HandlerPath(prep, temp));
    if (Broken()) return kAccessDenied;
    fd = ::openat(folder, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      int err = errno;
      pending.reset();
      if (err == EEXIST) continue;
      if (err == ENOENT) return kPathNotFound;
      return DosErrorFromErrno(err);
    }
    struct stat mine, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &mine) != 0 ||
        ::fstatat(folder, temp.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        mine.st_ino != named.st_ino || mine.st_dev != named.st_dev) {
      // Taken for a stale one by another run's clean-up: it removes it.
      pending.reset();
      ::close(fd);
      fd = -1;
    }
  }
  NoteOpenedForWriting(name);
  r->fd = fd;
  *out = std::move(r);
  return 0;
}

int OpenReplace::Commit() {
  const int folder = prep.walk.folder.Get();
  const std::string& entry = prep.walk.entry;
  int code = out_ ? out_->Flush() : 0;
  // The old file's owner and group where the runner may give them.
  if (!code && (plan.owner != ::geteuid() || plan.group != ::getegid())) {
    if (::geteuid() == 0)
      (void)!::fchown(fd, plan.owner, plan.group);
    else if (plan.owner == ::geteuid())
      (void)!::fchown(fd, static_cast<uid_t>(-1), plan.group);
  }
  if (!code && ::fchmod(fd, plan.mode) != 0) code = DosErrorFromErrno(errno);
  if (!code) {
    BlockingCall call;
    if (::fsync(fd) != 0) code = DosErrorFromErrno(errno);
  }
  if (!code && Broken()) code = DosErrorFromErrno(EINTR);
  if (!code && ::renameat(folder, temp.c_str(), folder, entry.c_str()) != 0)
    code = DosErrorFromErrno(errno);
  if (code) return code;
  armed_ = false;
  pending.reset();
  (void)PosixFile(fd).Close();
  fd = -1;
  // The rename is on disk only once the folder is.
  if (prep.listing.Get() >= 0) {
    BlockingCall call;
    if (::fsync(prep.listing.Get()) != 0 && errno != EINVAL && errno != EROFS)
      return DosErrorFromErrno(errno);
  }
  return 0;
}

// Into a character device or FIFO standing under the name (a terminal,
// /dev/null, a pipe through /dev/stdout) as any tool writes; anything else
// is replaced whole. The folders on the way and a link standing for the
// name are judged as for a replace.
int Disk::DoWriteOutput(std::string_view name, std::string_view content) {
  BeginRootRule(name);
  DosWalk w;
  {
    BlockingCall call;
    w = WalkDosName(name, false, nullptr, true);
  }
  struct stat st;
  bool linked = w.code == 0 && w.exists && S_ISLNK(w.st.st_mode);
  if (linked && !LinkMayBeFollowed(w.st.st_uid, ::geteuid())) return kAccessDenied;
  if (w.code || !w.exists || ::fstatat(w.folder.Get(), w.entry.c_str(), &st, 0) != 0 ||
      !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
    return ReplaceWhole(name, content);
  int fd;
  for (;;) {
    {
      BlockingCall call;
      // Without waiting: a FIFO nobody reads fails at once (ENXIO) rather
      // than holding the run for ever. The writes then wait as usual.
      fd = Broken() ? -1
                    : ::openat(w.folder.Get(), w.entry.c_str(),
                               O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    }
    if (fd >= 0 || !Retry(errno)) break;
  }
  if (fd < 0) return DosErrorFromErrno(errno);
  PosixFile file(fd);
  if (int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return DosErrorFromErrno(errno);
  if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) return kAccessDenied;
  long put = file.Write(reinterpret_cast<const uint8_t*>(content.data()), content.size());
  if (put < 0) return static_cast<int>(-put);
  return file.Close();
}

}  // namespace

DiskInterface& RealDisk() {
  static Disk disk;
  return disk;
}
