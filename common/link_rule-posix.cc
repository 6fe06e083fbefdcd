#include "common/link_rule-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <optional>

#include "common/board_owner-posix.h"
#include "common/dos_path-posix.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/link_rule.h"
#include "common/system_calls-posix.h"

void HostFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

namespace {

// As many links as the kernel follows on one path before it calls it a loop.
constexpr int kMaxLinks = 40;

struct Part {
  std::string name;
  bool dos;  // a part of the DOS name, found without regard to case; else a link's text
};

void Join(std::string& path, std::string_view part) {
  if (!path.empty() && path.back() != '/') path += '/';
  path += part;
}

// Calls each(part) for the parts of path in order, a DOS path's drive
// first, while each returns true. A DOS path's parts end at either slash.
template <typename Each>
void EachPart(std::string_view path, bool dos, const Each& each) {
  size_t pos = 0;
  if (dos && path.size() >= 2 && path[1] == ':' && ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z')) {
    if (!each(path.substr(0, 2))) return;
    pos = 2;
  }
  while (pos < path.size()) {
    size_t end = path.find_first_of(dos ? "/\\" : "/", pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos && !each(path.substr(pos, end - pos))) return;
    pos = end + 1;
  }
}

void SplitInto(std::string_view path, bool dos, std::deque<Part>* parts, bool atFront) {
  std::vector<Part> found;
  EachPart(path, dos, [&](std::string_view part) {
    found.push_back({std::string(part), dos});
    return true;
  });
  if (atFront)
    parts->insert(parts->begin(), found.begin(), found.end());
  else
    parts->insert(parts->end(), found.begin(), found.end());
}

// Calls each(name) for every entry of the folder at. Returns 0 or the DOS
// code of a folder that cannot be listed.
template <typename Each>
int EachName(int at, const Each& each) {
  int fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  DIR* d = ::fdopendir(fd);
  if (!d) {
    int err = errno;
    ::close(fd);
    return DosErrorFromErrno(err);
  }
  int error = 0;
  for (;;) {
    errno = 0;
    dirent* e = ::readdir(d);
    if (!e) {
      if (errno) error = DosErrorFromErrno(errno);
      break;
    }
    each(std::string_view(e->d_name));
  }
  ::closedir(d);
  return error;
}

// The entry of the folder at that matches part without regard to case, the
// first in byte order; "" when there is none. Returns 0 or the DOS code of a
// folder that cannot be listed: an entry we could not see is not missing.
int FindByCase(int at, std::string_view part, std::string* found) {
  found->clear();
  int error = EachName(at, [&](std::string_view n) {
    if (DosNamesMatch(n, part) && (found->empty() || n < *found)) *found = n;
  });
  if (error) found->clear();
  return error;
}

// The order of a kept listing: without regard to case, then in byte order,
// so that the first name matching a part is the one FindByCase takes.
bool ListedBefore(const std::string& a, const std::string& b) {
  int c = CompareDosNames(a, b);
  return c ? c < 0 : a < b;
}

bool SameFolderState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && SameTimes(a, b);
}

// FindByCase through the kept listing, when it is of this folder and the
// folder has not changed since and it holds the name; otherwise (or with
// fresh) from a new listing, which is kept in its place. *fromKept tells
// which, so that a name gone since can be looked for afresh.
int FindByCaseKept(int at, std::string_view part, std::string* found, WalkTrail::Listing* kept,
                   bool fresh, bool* fromKept) {
  found->clear();
  *fromKept = false;
  struct stat st;
  if (::fstat(at, &st) != 0) return DosErrorFromErrno(errno);
  auto before = [](const std::string& n, std::string_view p) { return CompareDosNames(n, p) < 0; };
  auto look = [&](const std::vector<std::string>& names) {
    auto it = std::lower_bound(names.begin(), names.end(), part, before);
    if (it != names.end() && DosNamesMatch(*it, part)) *found = *it;
    return !found->empty();
  };
  if (!fresh && kept->folder.Get() >= 0 && SameFolderState(st, kept->st) && look(kept->names)) {
    *fromKept = true;
    return 0;
  }
  WalkTrail::Listing l;
  int error = EachName(at, [&](std::string_view n) {
    if (n != "." && n != "..") l.names.emplace_back(n);
  });
  if (error) {
    *kept = WalkTrail::Listing();
    return error;
  }
  std::sort(l.names.begin(), l.names.end(), ListedBefore);
  look(l.names);
  l.folder.Reset(::fcntl(at, F_DUPFD_CLOEXEC, 0));
  l.st = st;
  *kept = std::move(l);
  return 0;
}

// The folder a walk starts in: the current one, or the root, reached from
// it by ".." as the kernel reaches it, so that an emulator which maps
// absolute names onto a tree of its own (qemu-user's -L) walks the host's.
int OpenRoot(bool absolute) {
  int fd = ::open(".", kOpenPathOnly | O_DIRECTORY | O_CLOEXEC);
  while (absolute && fd >= 0) {
    int up = ::openat(fd, "..", kOpenPathOnly | O_DIRECTORY | O_CLOEXEC);
    if (up < 0) {  // a folder on the way up that cannot be searched
      ::close(fd);
      return ::open("/", kOpenPathOnly | O_DIRECTORY | O_CLOEXEC);
    }
    struct stat here, there;
    bool top = ::fstat(fd, &here) != 0 || ::fstat(up, &there) != 0 ||
               (here.st_ino == there.st_ino && here.st_dev == there.st_dev);
    if (top) {
      ::close(up);
      break;
    }
    ::close(fd);
    fd = up;
  }
  return fd;
}

// As many folders as a kept route holds open; a longer way is walked anew
// each time.
constexpr size_t kMaxHeld = 32;

// Whether an entry a walk went through is still the one it was.
bool StillThere(const WalkTrail::Hop& h, uid_t user) {
  struct stat st;
  if (!h.notThere.empty() &&
      (::fstatat(h.at, h.notThere.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT))
    return false;
  if (::fstatat(h.at, h.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != h.dev ||
      st.st_ino != h.ino)
    return false;
  return h.link ? S_ISLNK(st.st_mode) && LinkMayBeFollowed(st.st_uid, user) : S_ISDIR(st.st_mode);
}

// Whether a walk of parts may start at the end of the kept route: the same
// DOS parts before the last, from the same current folder, by the same
// user, every entry on the way still the same.
bool Resumes(const WalkTrail::Route& r, const std::deque<Part>& parts, bool absolute, uid_t user) {
  if (r.folder.Get() < 0 || r.absolute != absolute || r.user != user ||
      parts.size() != r.parts.size() + 1)
    return false;
  for (size_t i = 0; i < r.parts.size(); ++i)
    if (parts[i].name != r.parts[i]) return false;
  struct stat here;
  if (::fstatat(AT_FDCWD, ".", &here, 0) != 0 || here.st_dev != r.cwdDev || here.st_ino != r.cwdIno)
    return false;
  for (const WalkTrail::Hop& h : r.hops)
    if (!StillThere(h, user)) return false;
  return true;
}

}  // namespace

int HeldFolderFor(const WalkTrail& trail, std::string_view name, uid_t user, std::string* entry) {
  const WalkTrail::Route& r = trail.route;
  if (r.folder.Get() < 0 || r.user != user) return -1;
  auto slash = [](char c) { return c == '/' || c == '\\'; };
  if (name.empty() || slash(name.back()) || slash(name[0]) != r.absolute) return -1;
  // The route's parts, then one more: the entry.
  size_t n = 0;
  bool same = true;
  std::string_view last;
  EachPart(name, true, [&](std::string_view part) {
    if (n < r.parts.size())
      same = part == r.parts[n];
    else
      last = part;
    return same && ++n <= r.parts.size() + 1;
  });
  if (!same || n != r.parts.size() + 1) return -1;
  if (last == "." || last == "..") return -1;
  *entry = last;
  return r.folder.Get();
}

std::string DosWalk::Target() const {
  std::string t = folderHost;
  Join(t, entry);
  return t;
}

namespace {

// One walk, its state shared by its steps: each step either lets the walk
// go on or ends it with the DosWalk it returns.
class Walker {
 public:
  Walker(std::string_view name, bool followLast, WalkTrail* trail, bool output)
      : name_(name), followLast_(followLast), trail_(trail), output_(output),
        path_(SlashedDosName(name)), user_(RunUser()), judging_(RootRuleJudges()) {
    endsAsFolder_ = !path_.empty() && path_.back() == '/';
    absolute_ = !path_.empty() && path_[0] == '/';
    SplitInto(path_, true, &parts_, false);
    curHost_ = absolute_ ? "/" : "";
    asWritten_ = curHost_;
  }
  DosWalk Run();

 private:
  using Result = std::optional<DosWalk>;
  Result Start();
  void RecordRouteHere();
  Result LookUp(const Part& p, std::string* entry, struct stat* st, bool* there);
  DosWalk Missing(const Part& p, const std::string& entry, bool last);
  Result Judge(const std::string& entry, const struct stat& st, bool last);
  Result FollowLink(Part& p, const std::string& entry, bool last, bool* retry);
  Result EnterFolder(Part& p, const std::string& entry, const struct stat& st, bool last,
                     bool* retry);
  Result JudgeRoot();

  // What this walk went through is kept in the trail once it got to the
  // last part's folder, whatever it then finds.
  void Keep() {
    if (reached_) trail_->route = std::move(route_);
  }
  DosWalk Stop(ReplacePlan::Stop why, int code) {
    Keep();
    w_.stop = why;
    w_.code = code;
    return std::move(w_);
  }
  // The walk ends at entry of folder; st its status when it is there.
  DosWalk End(HostFd& folder, const std::string& host, const std::string& entry,
              const struct stat* st) {
    Keep();
    w_.folder = std::move(folder);
    w_.folderHost = host;
    w_.entry = entry;
    w_.exists = st != nullptr;
    if (st) w_.st = *st;
    return std::move(w_);
  }
  DosWalk EndHere() {
    struct stat self;
    return End(cur_, curHost_, ".", ::fstat(cur_.Get(), &self) == 0 ? &self : nullptr);
  }
  // Run as root, at the part that makes the run another user the walk
  // starts again as that user, the folders held as root closed.
  DosWalk Again() {
    if (trail_) *trail_ = WalkTrail();
    return WalkDosName(name_, followLast_, trail_, output_);
  }
  // While recording, each folder left and each link followed stays open for
  // the next walk to look at its entries again.
  void Hold(HostFd&& fd) {
    if (route_.held.size() < kMaxHeld) {
      route_.held.push_back(std::move(fd));
      return;
    }
    recording_ = false;
    route_ = WalkTrail::Route();
  }
  void MoveTo(int next) {
    if (recording_) Hold(std::move(cur_));
    cur_.Reset(next);
  }
  void NoteHop(const Part& p, const std::string& entry, const struct stat& st, bool link) {
    if (!recording_) return;
    std::string notThere = p.dos && entry != p.name ? p.name : "";
    route_.hops.push_back({cur_.Get(), entry, std::move(notThere), st.st_dev, st.st_ino, link});
  }

  std::string_view name_;
  bool followLast_;
  WalkTrail* trail_;
  bool output_;
  std::string path_;
  const uid_t user_;
  const bool judging_;
  bool endsAsFolder_ = false, absolute_ = false;
  std::deque<Part> parts_;
  DosWalk w_;
  WalkTrail::Route route_;
  bool recording_ = false, reached_ = false;
  HostFd cur_;
  struct stat curSt_ {};  // cur_'s status, for the rule of whom root works for
  std::string curHost_;    // through the links as they read
  std::string asWritten_;  // the DOS parts only, links as written
  int links_ = 0, retries_ = 0;
  // Where the last part's links start, for when they lead nowhere.
  HostFd originFolder_;
  std::string originHost_, originEntry_;
  bool inLastLink_ = false;
};

// "/" judged by the rule of whom root works for, where the walk stands on it.
Walker::Result Walker::JudgeRoot() {
  RootStep step = ::fstat(cur_.Get(), &curSt_) != 0
                      ? RootStep::kRefused
                      : JudgeRootPart(nullptr, "", curSt_, "/", cur_.Get());
  if (step == RootStep::kSwitched) return Again();
  if (step == RootStep::kRefused) return Stop(ReplacePlan::kOther, kAccessDenied);
  return std::nullopt;
}

// Where the walk starts: the end of the trail's route when it resumes
// there, else the current folder or "/", judged from "/" as root.
Walker::Result Walker::Start() {
  if (trail_ && Resumes(trail_->route, parts_, absolute_, user_))
    cur_.Reset(::fcntl(trail_->route.folder.Get(), F_DUPFD_CLOEXEC, 0));
  if (cur_.Get() >= 0) {
    const WalkTrail::Route& r = trail_->route;
    curHost_ = r.folderHost;
    asWritten_ = r.asWritten;
    links_ = r.links;
    w_.steps = r.steps;
    curSt_ = r.folderSt;
    parts_.erase(parts_.begin(), parts_.end() - 1);
    return std::nullopt;
  }
  struct stat here;
  if (trail_ && ::fstatat(AT_FDCWD, ".", &here, 0) == 0) {
    recording_ = true;
    route_.absolute = absolute_;
    route_.user = user_;
    route_.cwdDev = here.st_dev;
    route_.cwdIno = here.st_ino;
    for (size_t i = 0; i + 1 < parts_.size(); ++i) route_.parts.push_back(parts_[i].name);
  }
  if (judging_ && !absolute_) {
    RootStep step = JudgeCurrentFolder();
    if (step == RootStep::kSwitched) return Again();
    if (step == RootStep::kRefused) return Stop(ReplacePlan::kOther, kAccessDenied);
  }
  cur_.Reset(OpenRoot(absolute_));
  if (cur_.Get() < 0) return Stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  if (judging_ && absolute_) return JudgeRoot();
  if (judging_ && ::fstat(cur_.Get(), &curSt_) != 0)
    return Stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  return std::nullopt;
}

// The last part's folder: where the next walk through the same folders starts.
void Walker::RecordRouteHere() {
  recording_ = false;
  route_.folder.Reset(::fcntl(cur_.Get(), F_DUPFD_CLOEXEC, 0));
  for (WalkTrail::Hop& h : route_.hops)
    if (h.at == cur_.Get()) h.at = route_.folder.Get();
  route_.folderHost = curHost_;
  route_.asWritten = asWritten_;
  route_.links = links_;
  route_.steps = w_.steps;
  route_.folderSt = curSt_;
  reached_ = route_.folder.Get() >= 0;
}

// The entry for part p in the folder the walk stands in: as written, else
// found by case (through the kept listing, afresh when the name it gives is
// gone). *there: it stands there, its status in st, a link not followed.
Walker::Result Walker::LookUp(const Part& p, std::string* entry, struct stat* st, bool* there) {
  *entry = p.name;
  *there = ::fstatat(cur_.Get(), entry->c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!*there && errno != ENOENT && errno != ENOTDIR) {
    w_.lookedIn = p.dos ? asWritten_ : curHost_;
    w_.missingPart = p.name;
    return Stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  }
  if (*there || !p.dos || *entry == "." || *entry == "..") return std::nullopt;
  for (bool fresh = false;; fresh = true) {
    bool fromKept = false;
    int error = trail_ ? FindByCaseKept(cur_.Get(), p.name, entry, &trail_->listing, fresh, &fromKept)
                       : FindByCase(cur_.Get(), p.name, entry);
    if (error) {
      w_.lookedIn = asWritten_;
      w_.missingPart = p.name;
      return Stop(ReplacePlan::kFolderUnlisted, error);
    }
    *there = !entry->empty() && ::fstatat(cur_.Get(), entry->c_str(), st, AT_SYMLINK_NOFOLLOW) == 0;
    if (*there || !fromKept) break;
  }
  if (entry->empty()) *entry = p.name;
  return std::nullopt;
}

// Part p is not there: a new file's place, the first link's place when the
// last part's links lead nowhere, or a missing folder, told by the DOS part
// that was looked for in the folder the DOS name reached (links as written).
DosWalk Walker::Missing(const Part& p, const std::string& entry, bool last) {
  if (inLastLink_) {
    w_.dangling = true;
    return End(originFolder_, originHost_, originEntry_, nullptr);
  }
  if (last && !endsAsFolder_) return End(cur_, curHost_, entry, nullptr);
  w_.missingPart = p.name;
  w_.lookedIn = p.dos ? asWritten_.substr(0, asWritten_.size() - entry.size()) : asWritten_;
  if (!w_.lookedIn.empty() && w_.lookedIn.size() > 1 && w_.lookedIn.back() == '/')
    w_.lookedIn.pop_back();
  if (!p.dos) {
    for (const Part& rest : parts_)
      if (rest.dos) {
        w_.missingPart = rest.name;
        break;
      }
  }
  return Stop(ReplacePlan::kFolderMissing, kPathNotFound);
}

// Run as root, the part found is judged before the walk goes on from it;
// an output's old file is not, as it is only put aside.
Walker::Result Walker::Judge(const std::string& entry, const struct stat& st, bool last) {
  if (!judging_ || (output_ && last && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode)))
    return std::nullopt;
  std::string partHost = curHost_;
  Join(partHost, entry);
  RootStep step = JudgeRootPart(&curSt_, curHost_, st, partHost, cur_.Get());
  if (step == RootStep::kSwitched) return Again();
  if (step == RootStep::kRefused) return Stop(ReplacePlan::kOther, kAccessDenied);
  return std::nullopt;
}

// A link on the way, opened itself: followed under the link rule, its text
// put in front of the parts still to walk. *retry: it changed under us.
Walker::Result Walker::FollowLink(Part& p, const std::string& entry, bool last, bool* retry) {
  HostFd link(OpenLinkItself(cur_.Get(), entry.c_str()));
  struct stat ls;
  if (link.Get() < 0 || ::fstat(link.Get(), &ls) != 0) {
    if (++retries_ > 8) return Stop(ReplacePlan::kOther, kAccessDenied);
    *retry = true;
    return std::nullopt;
  }
  std::string to;
  if (ReadOpenedLink(link.Get(), &to) < 0) return Stop(ReplacePlan::kOther, DosErrorFromErrno(errno));
  std::string linkHost = curHost_;
  Join(linkHost, entry);
  if (!LinkMayBeFollowed(ls.st_uid, user_)) {
    w_.link = linkHost;
    w_.pointsTo = to;
    w_.linkOwner = ls.st_uid;
    return Stop(ReplacePlan::kLinkRefused, kAccessDenied);
  }
  if (++links_ > kMaxLinks) {
    w_.link = linkHost;
    return Stop(ReplacePlan::kLinkLoop, kPathNotFound);
  }
  w_.steps.push_back("follows the link " + linkHost + " to " + to);
  NoteHop(p, entry, ls, true);
  // Held, so that no new link takes its number while the trail keeps it.
  if (recording_) Hold(std::move(link));
  if (last && !inLastLink_) {
    inLastLink_ = true;
    originFolder_.Reset(::dup(cur_.Get()));
    originHost_ = curHost_;
    originEntry_ = entry;
  }
  if (!to.empty() && to[0] == '/') {
    int root = OpenRoot(true);
    int err = errno;
    MoveTo(root);
    if (root < 0) return Stop(ReplacePlan::kOther, DosErrorFromErrno(err));
    curHost_ = "/";
    if (judging_)
      if (Result judged = JudgeRoot()) return judged;
  }
  size_t before = parts_.size();
  SplitInto(to, false, &parts_, true);
  if (parts_.size() == before && last) return EndHere();  // a link to "/" or to nothing
  return std::nullopt;
}

// A folder on the way, opened from the one before without following a link.
// *retry: it changed under us.
Walker::Result Walker::EnterFolder(Part& p, const std::string& entry, const struct stat& st,
                                   bool last, bool* retry) {
  if (!S_ISDIR(st.st_mode)) {
    // A file where a folder should be: the path is not there.
    Join(curHost_, entry);
    w_.lookedIn = p.dos ? asWritten_ : curHost_;
    w_.missingPart = parts_.empty() ? "" : parts_.front().name;
    return Stop(ReplacePlan::kFolderMissing, kPathNotFound);
  }
  int next = ::openat(cur_.Get(), entry.c_str(), kOpenPathOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (next < 0) {
    if ((errno == ENOTDIR || errno == ELOOP || errno == ENOENT) && ++retries_ <= 8) {
      *retry = true;
      return std::nullopt;
    }
    w_.lookedIn = curHost_;
    w_.missingPart = entry;
    return Stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  }
  struct stat opened = st;  // the folder opened, which may differ from the one looked at
  if ((recording_ || judging_) && ::fstat(next, &opened) != 0) opened = st;
  NoteHop(p, entry, opened, false);
  if (judging_) curSt_ = opened;
  MoveTo(next);
  Join(curHost_, entry);
  if (last) return EndHere();  // the name ends in a separator: it names this folder
  return std::nullopt;
}

DosWalk Walker::Run() {
  if (Result started = Start()) return std::move(*started);
  if (parts_.empty()) {
    w_.host = path_;
    return Stop(absolute_ ? ReplacePlan::kNotAFile : ReplacePlan::kFolderMissing,
                absolute_ ? kAccessDenied : kPathNotFound);
  }
  while (!parts_.empty()) {
    if (recording_ && parts_.size() == 1 && parts_.front().dos) RecordRouteHere();
    Part p = std::move(parts_.front());
    parts_.pop_front();
    bool last = parts_.empty();
    struct stat st;
    std::string entry;
    bool there = false, retry = false;
    if (Result stopped = LookUp(p, &entry, &st, &there)) return std::move(*stopped);
    if (p.dos) Join(asWritten_, entry);
    if (last && p.dos && !inLastLink_) w_.host = asWritten_;
    if (!there) return Missing(p, entry, last);
    if (Result judged = Judge(entry, st, last)) return std::move(*judged);
    Result stopped;
    if (S_ISLNK(st.st_mode) && (!last || followLast_))
      stopped = FollowLink(p, entry, last, &retry);
    else if (last && !endsAsFolder_)
      return End(cur_, curHost_, entry, &st);
    else
      stopped = EnterFolder(p, entry, st, last, &retry);
    if (stopped) return std::move(*stopped);
    if (retry) {  // changed under us: look again, a few times
      if (p.dos) asWritten_.resize(asWritten_.size() - entry.size());
      parts_.push_front(std::move(p));
    }
  }
  return Stop(ReplacePlan::kOther, kPathNotFound);
}

}  // namespace

DosWalk WalkDosName(std::string_view name, bool followLast, WalkTrail* trail, bool output) {
  return Walker(name, followLast, trail, output).Run();
}
