#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "check/bulletin_target.h"
#include "check/file_state.h"
#include "check/host_words-posix.h"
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

// The file a bulletin link leads to, as the run follows it, with a note
// saying which link was refused and what to do.
int FollowBulletinLinks(const std::string& name, std::string* target,
                        std::vector<std::string>* notes) {
  LinkStop refused;
  int code = FollowLinks(name, target, &refused);
  if (code == kAccessDenied && !refused.path.empty()) {
    std::string folder = FolderOf(refused.path);
    notes->push_back(refused.path + " is a link to " + refused.pointsTo + " made by " +
                     UserName(refused.owner) + ", who is neither " + UserName(geteuid()) +
                     " nor the owner of " + ShownFolder(folder) +
                     ": the run refuses to follow it (remove the link, or run as its owner)");
  } else if (refused.loop) {
    notes->push_back(name + " leads into a loop of links");
  }
  return code;
}

}  // namespace

BulletinTarget CheckBulletinTarget(const std::string& dosName) {
  BulletinTarget b;
  b.dosName = dosName;
  ResolvedPath p = ResolveDosPath(dosName);
  b.host = b.writesTo = p.host;
  if (p.error) {
    b.code = p.error;
    b.notes.push_back("its folder is not there");
    for (const std::string& why : WhyMissing(p.missingPart, p.lookedIn)) b.notes.push_back(why);
    return b;
  }
  std::string folder = FolderOf(p.host);
  if (p.exists) {
    std::string target;
    if (int code = FollowBulletinLinks(p.host, &target, &b.notes)) {
      b.code = code;
      return b;
    }
    if (target.empty()) {
      b.notes.push_back("the bulletin is a link to nothing; the new bulletin takes its place");
      p.exists = false;
    } else if (target != p.host) {
      b.notes.push_back("the bulletin is a link to " + target);
      b.writesTo = target;
      folder = FolderOf(b.writesTo);
    }
  }
  struct stat st;
  if (p.exists && stat(b.writesTo.c_str(), &st) == 0) {
    b.exists = true;
    if (S_ISDIR(st.st_mode)) {
      b.code = kAccessDenied;
      b.notes.push_back("a folder stands where the bulletin should be: " + b.writesTo);
      return b;
    }
    int err = 0;
    if (!Writable(b.writesTo, W_OK, &err)) {
      b.code = DosErrorFromErrno(err);
      b.notes.push_back("the old bulletin cannot be written by " + UserName(geteuid()) +
                        ": chmod u+w " + ShellWord(b.writesTo) + " or run vornedal as " +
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
