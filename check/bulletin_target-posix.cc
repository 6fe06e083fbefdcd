#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/link_rule.h"

namespace {

std::string FolderOf(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : host.substr(0, slash);
}

bool Writable(const std::string& path, int mode, int* err) {
  if (faccessat(AT_FDCWD, path.empty() ? "." : path.c_str(), mode, AT_EACCESS) == 0) return true;
  *err = errno;
  return false;
}

}  // namespace

BulletinTarget CheckBulletinTarget(const std::string& dosName) {
  BulletinTarget b;
  b.dosName = dosName;
  ResolvedPath p = ResolveDosPath(dosName);
  b.host = p.host;
  if (p.error) {
    b.code = p.error;
    b.notes.push_back("its folder is not there");
    for (const std::string& why : WhyMissing(p.missingPart, p.lookedIn)) b.notes.push_back(why);
    return b;
  }
  std::string folder = FolderOf(p.host);
  struct stat l;
  if (p.exists && lstat(p.host.c_str(), &l) == 0 && S_ISLNK(l.st_mode)) {
    if (char* target = realpath(p.host.c_str(), nullptr)) {
      // A link to nothing is replaced, not followed; one to a file is followed.
      struct stat f;
      if (stat(folder.empty() ? "." : folder.c_str(), &f) == 0 &&
          !LinkMayBeFollowed(l.st_uid, f.st_uid, geteuid())) {
        b.code = kAccessDenied;
        b.notes.push_back("the bulletin is a link to " + std::string(target) + " made by " +
                          UserName(l.st_uid) + ", who is neither " + UserName(geteuid()) +
                          " nor the owner of " + ShownFolder(folder) +
                          ": the run refuses to follow it (remove the link, or run as its owner)");
        free(target);
        return b;
      }
      b.notes.push_back("the bulletin is a link to " + std::string(target));
      b.host = target;
      free(target);
      folder = FolderOf(b.host);
    } else {
      b.notes.push_back("the bulletin is a link to nothing; the new bulletin takes its place");
      p.exists = false;
    }
  }
  struct stat st;
  if (p.exists && stat(b.host.c_str(), &st) == 0) {
    b.exists = true;
    if (S_ISDIR(st.st_mode)) {
      b.code = kAccessDenied;
      b.notes.push_back("a folder stands where the bulletin should be: " + b.host);
      return b;
    }
    int err = 0;
    if (!Writable(b.host, W_OK, &err)) {
      b.code = DosErrorFromErrno(err);
      b.notes.push_back("the old bulletin cannot be written by " + UserName(geteuid()) +
                        ": chmod u+w " + ShellWord(b.host) + " or run vornedal as " +
                        UserName(st.st_uid));
      return b;
    }
    b.notes.push_back("the old bulletin can be written");
  } else {
    b.notes.push_back("no bulletin there yet; the run creates it");
  }
  struct stat d;
  std::string shown = ShownFolder(folder);
  if (stat(folder.empty() ? "." : folder.c_str(), &d) != 0 || !S_ISDIR(d.st_mode)) {
    b.code = kPathNotFound;
    b.notes.push_back("its folder " + shown + " is not there");
    return b;
  }
  int err = 0;
  if (!Writable(folder, W_OK | X_OK, &err)) {
    b.code = DosErrorFromErrno(err);
    b.notes.push_back("its folder " + shown +
                      (err == EROFS ? std::string(" is on a read-only file system")
                                    : " is not writable by " + UserName(geteuid())) +
                      " (the new bulletin is written beside the old one, then put in its place)");
    return b;
  }
  b.notes.push_back("its folder " + shown + " is writable");
  return b;
}
