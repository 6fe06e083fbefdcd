#include "common/link_rule-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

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

void SplitInto(std::string_view path, bool dos, std::deque<Part>* parts, bool atFront) {
  std::vector<Part> found;
  size_t pos = 0;
  if (dos && path.size() >= 2 && path[1] == ':' && ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z')) {
    found.push_back({std::string(path.substr(0, 2)), true});
    pos = 2;
  }
  while (pos < path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    if (end > pos) found.push_back({std::string(path.substr(pos, end - pos)), dos});
    pos = end + 1;
  }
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

std::string DosWalk::Target() const {
  std::string t = folderHost;
  Join(t, entry);
  return t;
}

DosWalk WalkDosName(std::string_view name, bool followLast, WalkTrail* trail) {
  DosWalk w;
  std::string path = SlashedDosName(name);
  bool endsAsFolder = !path.empty() && path.back() == '/';
  bool absolute = !path.empty() && path[0] == '/';
  std::deque<Part> parts;
  SplitInto(path, true, &parts, false);
  // What this walk goes through to the last part's folder, kept in the
  // trail once it has got there, whatever it then finds.
  WalkTrail::Route route;
  bool recording = false, reached = false;
  auto keep = [&] {
    if (reached) trail->route = std::move(route);
  };
  auto stop = [&](ReplacePlan::Stop why, int code) {
    keep();
    w.stop = why;
    w.code = code;
    return std::move(w);
  };
  // The walk ends at entry of folder; st its status when it is there.
  auto end = [&](HostFd& folder, const std::string& host, const std::string& entry,
                 const struct stat* st) {
    keep();
    w.folder = std::move(folder);
    w.folderHost = host;
    w.entry = entry;
    w.exists = st != nullptr;
    if (st) w.st = *st;
    return std::move(w);
  };
  const uid_t user = ::geteuid();
  std::string curHost = absolute ? "/" : "";  // through the links as they read
  std::string asWritten = curHost;            // the DOS parts only, links as written
  int links = 0, retries = 0;
  HostFd cur;
  if (trail && Resumes(trail->route, parts, absolute, user))
    cur.Reset(::fcntl(trail->route.folder.Get(), F_DUPFD_CLOEXEC, 0));
  if (cur.Get() >= 0) {
    const WalkTrail::Route& r = trail->route;
    curHost = r.folderHost;
    asWritten = r.asWritten;
    links = r.links;
    w.steps = r.steps;
    parts.erase(parts.begin(), parts.end() - 1);
  } else {
    struct stat here;
    if (trail && ::fstatat(AT_FDCWD, ".", &here, 0) == 0) {
      recording = true;
      route.absolute = absolute;
      route.user = user;
      route.cwdDev = here.st_dev;
      route.cwdIno = here.st_ino;
      for (size_t i = 0; i + 1 < parts.size(); ++i) route.parts.push_back(parts[i].name);
    }
    cur.Reset(OpenRoot(absolute));
    if (cur.Get() < 0) return stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  }
  if (parts.empty()) {
    w.host = path;
    return stop(absolute ? ReplacePlan::kNotAFile : ReplacePlan::kFolderMissing,
                absolute ? kAccessDenied : kPathNotFound);
  }
  // While recording, each folder left and each link followed stays open for
  // the next walk to look at its entries again.
  auto hold = [&](HostFd&& fd) {
    if (route.held.size() < kMaxHeld) {
      route.held.push_back(std::move(fd));
      return;
    }
    recording = false;
    route = WalkTrail::Route();
  };
  auto moveTo = [&](int next) {
    if (recording) hold(std::move(cur));
    cur.Reset(next);
  };
  auto hop = [&](const Part& p, const std::string& entry, const struct stat& st, bool link) {
    if (!recording) return;
    std::string notThere = p.dos && entry != p.name ? p.name : "";
    route.hops.push_back({cur.Get(), entry, std::move(notThere), st.st_dev, st.st_ino, link});
  };
  // Where the last part's links start, for when they lead nowhere.
  HostFd originFolder;
  std::string originHost, originEntry;
  bool inLastLink = false;

  while (!parts.empty()) {
    if (recording && parts.size() == 1 && parts.front().dos) {
      // The last part's folder: where the next walk through the same folders starts.
      recording = false;
      route.folder.Reset(::fcntl(cur.Get(), F_DUPFD_CLOEXEC, 0));
      for (WalkTrail::Hop& h : route.hops)
        if (h.at == cur.Get()) h.at = route.folder.Get();
      route.folderHost = curHost;
      route.asWritten = asWritten;
      route.links = links;
      route.steps = w.steps;
      reached = route.folder.Get() >= 0;
    }
    Part p = std::move(parts.front());
    parts.pop_front();
    bool last = parts.empty();
    struct stat st;
    std::string entry = p.name;
    bool there = ::fstatat(cur.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT && errno != ENOTDIR) {
      w.lookedIn = p.dos ? asWritten : curHost;
      w.missingPart = p.name;
      return stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
    }
    if (!there && p.dos && entry != "." && entry != "..") {
      // A name from the kept listing that is not there (any more) is looked
      // for again in a new one.
      for (bool fresh = false;; fresh = true) {
        bool fromKept = false;
        int error = trail ? FindByCaseKept(cur.Get(), p.name, &entry, &trail->listing, fresh,
                                           &fromKept)
                          : FindByCase(cur.Get(), p.name, &entry);
        if (error) {
          w.lookedIn = asWritten;
          w.missingPart = p.name;
          return stop(ReplacePlan::kFolderUnlisted, error);
        }
        there = !entry.empty() &&
                ::fstatat(cur.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (there || !fromKept) break;
      }
      if (entry.empty()) entry = p.name;
    }
    if (p.dos) Join(asWritten, entry);
    if (last && p.dos && !inLastLink) w.host = asWritten;
    if (!there) {
      if (inLastLink) {
        // The last part's links lead nowhere: the new file takes the first one's place.
        w.dangling = true;
        return end(originFolder, originHost, originEntry, nullptr);
      }
      if (last && !endsAsFolder) return end(cur, curHost, entry, nullptr);
      // A missing folder is told by the DOS part that was looked for, in
      // the folder the DOS name reached (links as written).
      w.missingPart = p.name;
      w.lookedIn = p.dos ? asWritten.substr(0, asWritten.size() - entry.size()) : asWritten;
      if (!w.lookedIn.empty() && w.lookedIn.size() > 1 && w.lookedIn.back() == '/')
        w.lookedIn.pop_back();
      if (!p.dos) {
        for (const Part& rest : parts)
          if (rest.dos) {
            w.missingPart = rest.name;
            break;
          }
      }
      return stop(ReplacePlan::kFolderMissing, kPathNotFound);
    }
    if (S_ISLNK(st.st_mode) && (!last || followLast)) {
      HostFd link(OpenLinkItself(cur.Get(), entry.c_str()));
      struct stat ls;
      if (link.Get() < 0 || ::fstat(link.Get(), &ls) != 0) {
        // Changed under us: look again, a few times.
        if (++retries > 8) return stop(ReplacePlan::kOther, kAccessDenied);
        if (p.dos) asWritten.resize(asWritten.size() - entry.size());
        parts.push_front(std::move(p));
        continue;
      }
      std::string to;
      if (ReadOpenedLink(link.Get(), &to) < 0) return stop(ReplacePlan::kOther, DosErrorFromErrno(errno));
      std::string linkHost = curHost;
      Join(linkHost, entry);
      if (!LinkMayBeFollowed(ls.st_uid, user)) {
        w.link = linkHost;
        w.pointsTo = to;
        w.linkOwner = ls.st_uid;
        return stop(ReplacePlan::kLinkRefused, kAccessDenied);
      }
      if (++links > kMaxLinks) {
        w.link = linkHost;
        return stop(ReplacePlan::kLinkLoop, kPathNotFound);
      }
      w.steps.push_back("follows the link " + linkHost + " to " + to);
      hop(p, entry, ls, true);
      // Held, so that no new link takes its number while the trail keeps it.
      if (recording) hold(std::move(link));
      if (last && !inLastLink) {
        inLastLink = true;
        originFolder.Reset(::dup(cur.Get()));
        originHost = curHost;
        originEntry = entry;
      }
      if (!to.empty() && to[0] == '/') {
        int root = OpenRoot(true);
        int err = errno;
        moveTo(root);
        if (root < 0) return stop(ReplacePlan::kOther, DosErrorFromErrno(err));
        curHost = "/";
      }
      size_t before = parts.size();
      SplitInto(to, false, &parts, true);
      if (parts.size() == before && last) {  // a link to "/" or to nothing at all
        struct stat self;
        return end(cur, curHost, ".", ::fstat(cur.Get(), &self) == 0 ? &self : nullptr);
      }
      continue;
    }
    if (last && !endsAsFolder) return end(cur, curHost, entry, &st);
    if (!S_ISDIR(st.st_mode)) {
      // A file where a folder should be: the path is not there.
      Join(curHost, entry);
      w.lookedIn = p.dos ? asWritten : curHost;
      w.missingPart = parts.empty() ? "" : parts.front().name;
      return stop(ReplacePlan::kFolderMissing, kPathNotFound);
    }
    int next = ::openat(cur.Get(), entry.c_str(), kOpenPathOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      if ((errno == ENOTDIR || errno == ELOOP || errno == ENOENT) && ++retries <= 8) {
        if (p.dos) asWritten.resize(asWritten.size() - entry.size());
        parts.push_front(std::move(p));
        continue;
      }
      w.lookedIn = curHost;
      w.missingPart = entry;
      return stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
    }
    struct stat opened = st;  // the folder opened, which may differ from the one looked at
    if (recording && ::fstat(next, &opened) != 0) opened = st;
    hop(p, entry, opened, false);
    moveTo(next);
    Join(curHost, entry);
    if (last) {  // the name ends in a separator: it names this folder
      struct stat self;
      return end(cur, curHost, ".", ::fstat(cur.Get(), &self) == 0 ? &self : nullptr);
    }
  }
  return stop(ReplacePlan::kOther, kPathNotFound);
}
