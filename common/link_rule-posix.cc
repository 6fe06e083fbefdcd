#include "common/link_rule-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

// The entry of the folder at that matches part without regard to case, the
// first in byte order; "" when there is none. Returns 0 or the DOS code of a
// folder that cannot be listed: an entry we could not see is not missing.
int FindByCase(int at, std::string_view part, std::string* found) {
  found->clear();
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
    std::string_view n = e->d_name;
    if (DosNamesMatch(n, part) && (found->empty() || n < *found)) *found = n;
  }
  ::closedir(d);
  if (error) found->clear();
  return error;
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

}  // namespace

std::string DosWalk::Target() const {
  std::string t = folderHost;
  Join(t, entry);
  return t;
}

DosWalk WalkDosName(std::string_view name, bool followLast) {
  DosWalk w;
  std::string path = SlashedDosName(name);
  bool endsAsFolder = !path.empty() && path.back() == '/';
  bool absolute = !path.empty() && path[0] == '/';
  std::deque<Part> parts;
  SplitInto(path, true, &parts, false);
  auto stop = [&](ReplacePlan::Stop why, int code) {
    w.stop = why;
    w.code = code;
    return std::move(w);
  };
  // The walk ends at entry of folder; st its status when it is there.
  auto end = [&](HostFd& folder, const std::string& host, const std::string& entry,
                 const struct stat* st) {
    w.folder = std::move(folder);
    w.folderHost = host;
    w.entry = entry;
    w.exists = st != nullptr;
    if (st) w.st = *st;
    return std::move(w);
  };
  HostFd cur(OpenRoot(absolute));
  if (cur.Get() < 0) return stop(ReplacePlan::kFolderUnlisted, DosErrorFromErrno(errno));
  std::string curHost = absolute ? "/" : "";  // through the links as they read
  std::string asWritten = curHost;            // the DOS parts only, links as written
  if (parts.empty()) {
    w.host = path;
    return stop(absolute ? ReplacePlan::kNotAFile : ReplacePlan::kFolderMissing,
                absolute ? kAccessDenied : kPathNotFound);
  }
  const uid_t user = ::geteuid();
  int links = 0, retries = 0;
  // Where the last part's links start, for when they lead nowhere.
  HostFd originFolder;
  std::string originHost, originEntry;
  bool inLastLink = false;

  while (!parts.empty()) {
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
      if (int error = FindByCase(cur.Get(), p.name, &entry)) {
        w.lookedIn = asWritten;
        w.missingPart = p.name;
        return stop(ReplacePlan::kFolderUnlisted, error);
      }
      there = !entry.empty() &&
              ::fstatat(cur.Get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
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
      if (last && !inLastLink) {
        inLastLink = true;
        originFolder.Reset(::dup(cur.Get()));
        originHost = curHost;
        originEntry = entry;
      }
      if (!to.empty() && to[0] == '/') {
        cur.Reset(OpenRoot(true));
        if (cur.Get() < 0) return stop(ReplacePlan::kOther, DosErrorFromErrno(errno));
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
    cur.Reset(next);
    Join(curHost, entry);
    if (last) {  // the name ends in a separator: it names this folder
      struct stat self;
      return end(cur, curHost, ".", ::fstat(cur.Get(), &self) == 0 ? &self : nullptr);
    }
  }
  return stop(ReplacePlan::kOther, kPathNotFound);
}
