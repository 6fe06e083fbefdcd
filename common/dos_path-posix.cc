#include "common/dos_path.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include "common/dos_path-posix.h"
#include "common/io_error.h"

namespace {

unsigned char Folded(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? u - 32 : u;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

bool Exists(const char* path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

// The entry of dir ("" the current directory) that matches component
// without regard to case, the first in byte order, into *found ("" when
// there is none). Returns 0, or the DOS code of a directory that cannot be
// listed: an entry we could not see is not a missing one.
int FindEntryByCase(const std::string& dir, std::string_view component, std::string* found) {
  found->clear();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : DosErrorFromErrno(errno);
  int error = 0;
  for (;;) {
    errno = 0;
    dirent* e = readdir(d);
    if (!e) {
      if (errno) error = DosErrorFromErrno(errno);
      break;
    }
    std::string_view n = e->d_name;
    if (SameIgnoringCase(n, component) && (found->empty() || n < *found)) *found = n;
  }
  closedir(d);
  if (error) found->clear();
  return error;
}

// The parts of a slashed name: a drive ("C:") first when it starts with one,
// then the stretches between slashes, empty ones skipped.
struct PartWalk {
  std::string_view path;
  size_t pos = 0;

  bool Next(std::string_view* part) {
    while (pos < path.size() && path[pos] == '/') ++pos;
    if (pos >= path.size()) return false;
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    *part = path.substr(pos, end - pos);
    pos = end;
    return true;
  }
  bool AtEnd() const { return path.find_first_not_of('/', pos) == std::string_view::npos; }
};

void AppendPart(std::string& dir, std::string_view part) {
  if (!dir.empty() && dir != "/") dir += '/';
  dir += part;
}

}  // namespace

std::string DriveFolderName(char drive) {
  return std::string(1, drive >= 'a' && drive <= 'z' ? drive - 32 : drive) + ":";
}

std::string SlashedDosName(std::string_view name) {
  std::string path(name);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool DosNamesMatch(std::string_view entry, std::string_view part) {
  return SameIgnoringCase(entry, part);
}

int CompareDosNames(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return Folded(a[i]) < Folded(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// Builds the host path in one string, part by part, so a lookup costs its
// system calls and next to no allocation.
ResolvedPath ResolveDosPath(std::string_view name, bool knownMissing) {
  ResolvedPath r;
  std::string path = SlashedDosName(name);

  PartWalk walk{path};
  std::string dir;        // the host folder reached so far; "" is the current directory
  std::string_view part;  // the part looked up next
  if (!path.empty() && path[0] == '/') {
    dir = "/";
    walk.pos = 1;
  } else if (path.size() >= 2 && path[1] == ':' &&
             ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z')) {
    part = std::string_view(path).substr(0, 2);
    walk.pos = 2;
  }
  if (part.empty() && !walk.Next(&part)) {
    r.host = path;
    r.exists = !path.empty() && Exists(path.c_str());
    return r;
  }

  // Most names are there exactly as written: then one look at the whole path
  // stands for the look at each part, since the host can only walk a path
  // whose every part is there.
  if (!knownMissing) {
    std::string exact = dir;
    PartWalk ahead = walk;
    for (std::string_view p = part;;) {
      AppendPart(exact, p);
      if (!ahead.Next(&p)) break;
    }
    if (Exists(exact.c_str())) {
      r.host = std::move(exact);
      r.exists = true;
      return r;
    }
  }

  std::string found;
  for (;;) {
    bool last = walk.AtEnd();
    size_t base = dir.size();
    AppendPart(dir, part);
    int error = 0;
    bool there = part == "." || part == ".." || Exists(dir.c_str());
    if (!there) {
      dir.resize(base);
      error = FindEntryByCase(dir, part, &found);
      there = !error && !found.empty();
      AppendPart(dir, there ? std::string_view(found) : part);
    }
    if (!there) {
      r.missingPart = part;
      r.lookedIn = dir.substr(0, base);
      r.host = dir;
      r.wouldBe = dir;
      for (std::string_view rest; walk.Next(&rest);) r.wouldBe.append("/").append(rest);
      if (error)
        r.error = error;
      else if (!last || path.back() == '/')
        // A name ending in a separator names a directory that is not there.
        r.error = kPathNotFound;
      return r;
    }
    if (!walk.Next(&part)) break;
  }
  r.host = std::move(dir);
  r.exists = true;
  return r;
}
