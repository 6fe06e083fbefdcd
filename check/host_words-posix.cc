#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "check/host_words.h"
#include "check/host_words-posix.h"

std::string ShellWord(const std::string& s) {
  bool plain = !s.empty();
  for (unsigned char c : s)
    plain &= std::isalnum(c) || std::string_view("/._-+:,@%").find(c) != std::string_view::npos;
  if (plain) return s;
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string UserName(unsigned uid) {
  if (passwd* p = getpwuid(uid)) return p->pw_name;
  return std::to_string(uid);
}

std::string GroupName(unsigned gid) {
  if (group* g = getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

std::vector<std::string> DriveMappings(const std::vector<std::string>&) { return {}; }

std::string AbsolutePath(const std::string& path) {
  // The folder's links resolved, the last part kept: it may be a link itself.
  std::filesystem::path p = std::filesystem::path(path.empty() ? "." : path).lexically_normal();
  std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  std::string last = p.filename().string();
  if (last == "." || last == "..") folder = p.string(), last = "";
  std::string s;
  if (char* real = realpath(folder.c_str(), nullptr)) {
    s = real;
    free(real);
  } else {
    std::error_code error;
    s = std::filesystem::absolute(folder, error).lexically_normal().string();
  }
  if (last.empty()) return s;
  return s == "/" ? "/" + last : s + "/" + last;
}

std::string OwnerWords(const std::string& path) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return "";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return std::string("mode ") + mode + ", owner " + UserName(st.st_uid) + ", group " +
         GroupName(st.st_gid);
}

std::vector<std::string> AccessFix(const std::string& path, const std::string& bits) {
  std::string at = ShellWord(AbsolutePath(path));
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return {};
  uid_t me = geteuid();
  std::string myName = UserName(me), owner = UserName(st.st_uid);
  if (me == 0)
    return {"even root is refused: the entry may be immutable; to see, as root: lsattr -d " + at +
            "; to fix it, as root: chattr -i " + at};
  auto lacks = [&](int shift) {
    mode_t want = 0;
    for (char b : bits) want |= (b == 'r' ? 4 : b == 'w' ? 2 : 1) << shift;
    return (st.st_mode & want) != want;
  };
  if (st.st_uid == me) return {"to fix it, as " + myName + ": chmod u+" + bits + " " + at};
  bool inGroup = st.st_gid == getegid();
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i) inGroup |= groups[i] == st.st_gid;
  // Only the owner, or root, may change the mode; only root the owner.
  std::string who = st.st_uid == 0 ? "root" : owner + ", its owner";
  if (inGroup)
    return {"it belongs to " + owner + " and your group " + GroupName(st.st_gid) +
            "; to fix it, as " + who + ": chmod g+" + bits + " " + at};
  std::vector<std::string> fix;
  if (st.st_uid != 0)
    fix.push_back("it belongs to " + owner + ": run vornedal as " + owner +
                  ", who owns the board's files, or give it to " + myName);
  else
    fix.push_back("it belongs to root (a run as root may have made it): give it to " + myName);
  fix.push_back("to fix it, as root: chown " + myName + " " + at +
                (lacks(6) ? " && chmod u+" + bits + " " + at : ""));
  return fix;
}
