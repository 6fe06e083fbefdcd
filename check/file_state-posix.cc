#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "check/file_state.h"
#include "check/host_words-posix.h"
#include "check/host_words.h"
#include "check/watching_disk.h"
#include "common/dos_path-posix.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/link_rule-posix.h"
#include "common/real_disk-posix.h"

namespace {

std::string Under(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string LinkTarget(const std::string& path) {
  char buf[4096];
  ssize_t n = readlink(path.c_str(), buf, sizeof buf);
  return n < 0 ? std::string("?") : std::string(buf, n);
}

// A folder entry that is the start of part: the trace of a directory stored
// without its trailing backslash ("C:\TG" + "CONFIG.TG").
std::string FolderRunTogether(const std::string& folder, const std::string& part) {
  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return "";
  std::string found;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || n.size() >= part.size()) continue;
    if (!DosNamesMatch(n, part.substr(0, n.size()))) continue;
    struct stat st;
    if (stat(Under(folder, n).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) found = n;
  }
  closedir(d);
  return found;
}

// The fix for a file the user running the check may not open.
std::string PermissionFix(const std::string& host, const struct stat& st, bool readOnly) {
  std::string bits = readOnly ? "r" : "rw";
  uid_t me = geteuid();
  if (me == 0)
    return "even root is refused: the file may be immutable (lsattr " + ShellWord(host) +
           "; chattr -i " + ShellWord(host) + ")";
  if (st.st_uid == me) return "give yourself access: chmod u+" + bits + " " + ShellWord(host);
  bool inGroup = st.st_gid == getegid();
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i) inGroup |= groups[i] == st.st_gid;
  if (inGroup)
    return "it belongs to " + UserName(st.st_uid) + " and your group " + GroupName(st.st_gid) +
           ": chmod g+" + bits + " " + ShellWord(host);
  return "it belongs to " + UserName(st.st_uid) + ": run vornedal as " + UserName(st.st_uid) +
         ", or as root: chown " + UserName(me) + " " + ShellWord(host);
}

}  // namespace

bool StandsAsFifo(std::string_view dosName) {
  ResolvedPath r = ResolveDosPath(dosName);
  struct stat st;
  return r.exists && stat(r.host.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

std::vector<std::string> WhyMissing(const std::string& missingPart, const std::string& lookedIn) {
  std::vector<std::string> why;
  if (lookedIn.empty() && missingPart.size() == 2 && missingPart[1] == ':') {
    why.push_back("there is no entry " + missingPart + " beside VORNEDAL.CFG in " +
                  ShownFolder("") + ": the drive is a link to the folder the emulator uses as " +
                  missingPart);
    why.push_back("make it: ln -s /path/of/the/drive " + missingPart);
    return why;
  }
  // Walk the folder's parts: a link to nothing or a file on the way.
  std::string prefix = !lookedIn.empty() && lookedIn[0] == '/' ? "/" : "";
  size_t pos = prefix.size();
  while (pos < lookedIn.size()) {
    size_t slash = lookedIn.find('/', pos);
    if (slash == std::string::npos) slash = lookedIn.size();
    prefix = Under(prefix, lookedIn.substr(pos, slash - pos));
    pos = slash + 1;
    struct stat l, s;
    if (lstat(prefix.c_str(), &l) != 0) break;
    if (S_ISLNK(l.st_mode) && stat(prefix.c_str(), &s) != 0) {
      why.push_back(prefix + " is a link to " + LinkTarget(prefix) + ", which is not there");
      why.push_back("point it at the folder: ln -sfn /path/of/the/folder " + ShellWord(prefix));
      return why;
    }
    if (stat(prefix.c_str(), &s) == 0 && !S_ISDIR(s.st_mode)) {
      why.push_back(prefix + " is a file, not a folder");
      return why;
    }
  }
  std::string folder = lookedIn.empty() ? "." : lookedIn;
  if (faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) != 0) {
    why.push_back("the folder " + ShownFolder(lookedIn) + " cannot be searched by " +
                  UserName(geteuid()) + " (it needs r and x): chmod a+rx " +
                  ShellWord(ShownFolder(lookedIn)));
    return why;
  }
  why.push_back("no entry " + missingPart + ", in any letter case, in " + ShownFolder(lookedIn));
  if (std::string run = FolderRunTogether(lookedIn, missingPart); !run.empty())
    why.push_back(Under(ShownFolder(lookedIn), run) +
                  " is a folder: a directory in the settings may lack its trailing backslash");
  return why;
}

namespace {

// The link a root run refuses on the way to an input, with its owner and
// the rule, or "" when no link is in the way.
std::string RefusedLink(const std::string& dosName, int openCode) {
  if (openCode != kAccessDenied || geteuid() != 0) return "";
  DosWalk w = WalkDosName(dosName, true);
  if (w.stop != ReplacePlan::kLinkRefused) return "";
  return w.link + " is a link to " + w.pointsTo + " made by " + UserName(w.linkOwner) +
         ": a run as root follows a link on the way to a file only when it belongs to root, so "
         "that no one else's link makes it read another file; the run counts it as missing";
}

}  // namespace

FileState DescribeFile(const std::string& dosName, const FileUse& use, int openCode, int readCode) {
  FileState f;
  f.dosName = dosName;
  f.recordSize = use.recordSize;
  ResolvedPath r = ResolveDosPath(dosName);
  f.host = r.wouldBe.empty() ? r.host : r.wouldBe;
  f.missingPart = r.missingPart;
  f.lookedIn = r.lookedIn;
  if (!f.host.empty()) {
    if (char* real = realpath(f.host.c_str(), nullptr)) {
      std::string plain = std::filesystem::absolute(f.host).lexically_normal().string();
      if (plain != real) f.realHost = real;
      free(real);
    }
  }
  struct stat st;
  bool there = !f.host.empty() && stat(f.host.c_str(), &st) == 0;
  if (there) f.bytes = static_cast<uint64_t>(st.st_size);

  if (openCode == kNotOpenedWouldBlock) {
    f.kind = FileState::kWouldBlock;
    f.hints.push_back(
        "a FIFO stands where the file should be: the run would wait there for a "
        "writer, until broken off with Ctrl-C (status 255); the check does not open it");
    return f;
  }
  if (openCode) {
    f.code = openCode;
    if (r.error == kAccessDenied) {
      f.kind = FileState::kNoAccess;
      f.hints.push_back("the folder " + ShownFolder(r.lookedIn) + " cannot be listed by " +
                        UserName(geteuid()) + ", so " + r.missingPart +
                        " cannot be looked up in another letter case; the run counts it as "
                        "missing");
      f.hints.push_back("let it be read: chmod a+r " + ShellWord(ShownFolder(r.lookedIn)) +
                        ", or store the name in the letter case it has on disk");
      return f;
    }
    if (!r.exists || openCode == kFileNotFound || openCode == kPathNotFound) {
      f.kind = FileState::kMissing;
      if (dosName.empty())
        f.hints.push_back("the name is empty");
      else
        f.hints = WhyMissing(r.missingPart, r.lookedIn);
      if (r.exists && f.hints.empty())
        f.hints.push_back("the entry is there but cannot be reached");
    } else if (there && S_ISDIR(st.st_mode)) {
      f.kind = FileState::kFolderInTheWay;
      f.hints.push_back("a folder stands where the file should be: " + f.host);
    } else if (std::string link = RefusedLink(dosName, openCode); !link.empty()) {
      f.kind = FileState::kNoAccess;
      f.hints.push_back(link);
      f.hints.push_back("remove the link, or make it again as root");
    } else if (openCode == kAccessDenied && there && NoFileInput(st)) {
      f.kind = FileState::kNoAccess;
      f.hints.push_back((f.realHost.empty() ? f.host : f.realHost) + " is " + KindOf(st.st_mode) +
                        ", not a file: the run reads no device but /dev/null, and no socket, "
                        "and counts it as missing");
    } else if (openCode == kAccessDenied && there) {
      f.kind = FileState::kNoAccess;
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
      bool readOnly = use.recordSize == 0;
      f.hints.push_back(std::string("there, but it cannot be opened for ") +
                        (readOnly ? "reading" : "reading and writing") + " by " +
                        UserName(geteuid()) + " (mode " + mode + ", owner " + UserName(st.st_uid) +
                        ", group " + GroupName(st.st_gid) + "); the run counts it as missing");
      f.hints.push_back(PermissionFix(f.host, st, readOnly));
    } else if (openCode == kWriteProtected) {
      f.kind = FileState::kNoAccess;
      f.hints.push_back(
          "on a read-only file system; the run opens it for reading and writing and counts it as "
          "missing: mount it read-write");
    } else {
      f.kind = FileState::kOpenFailed;
      f.hints.push_back("cannot be opened: " + DosCodeWords(openCode));
    }
    return f;
  }

  NoteRead(&f, use, readCode);
  return f;
}
