#include "common/dos_path.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <vector>

#include "common/io_error.h"

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that names component: *found is "" when there is none.
// Returns 0, or the DOS code of a directory that cannot be listed: an entry
// we could not see is not a missing one.
int FindEntry(const std::string& dir, const std::string& component, std::string* found) {
  found->clear();
  std::string prefix = dir.empty() ? "" : dir + "/";
  if (dir == "/") prefix = "/";
  if (component == "." || component == ".." || Exists(prefix + component)) {
    *found = component;
    return 0;
  }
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

ResolvedPath ResolveDosPath(std::string_view name) {
  ResolvedPath r;
  std::string path = SlashedDosName(name);

  std::vector<std::string> parts;
  std::string dir;  // "" is the current directory
  size_t pos = 0;
  if (!path.empty() && path[0] == '/') {
    dir = "/";
    pos = 1;
  } else if (path.size() >= 2 && path[1] == ':' &&
             ((path[0] | 32) >= 'a' && (path[0] | 32) <= 'z')) {
    parts.push_back(path.substr(0, 2));
    pos = 2;
  }
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    if (slash > pos) parts.push_back(path.substr(pos, slash - pos));
    pos = slash + 1;
  }
  if (parts.empty()) {
    r.host = path;
    r.exists = !path.empty() && Exists(path);
    return r;
  }

  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string found;
    int error = FindEntry(dir, parts[i], &found);
    std::string joined = dir.empty() ? "" : (dir == "/" ? "/" : dir + "/");
    if (error || found.empty()) {
      r.missingPart = parts[i];
      r.lookedIn = dir;
      r.wouldBe = joined + parts[i];
      for (size_t k = i + 1; k < parts.size(); ++k) r.wouldBe += "/" + parts[k];
    }
    if (error) {
      r.error = error;
      r.host = joined + parts[i];
      return r;
    }
    if (found.empty()) {
      if (!last) {
        r.error = kPathNotFound;
        r.host = joined + parts[i];
        return r;
      }
      r.host = joined + parts[i];
      // A name ending in a separator names a directory that is not there.
      if (path.back() == '/') r.error = kPathNotFound;
      return r;
    }
    dir = joined + found;
  }
  r.host = dir;
  r.exists = true;
  return r;
}
