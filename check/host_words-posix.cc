#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "check/host_words.h"
#include "check/host_words-posix.h"
#include "common/disk_interface.h"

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

std::vector<std::string> DriveMappings(DiskInterface&, const std::vector<std::string>&) {
  return {};
}

std::string AbsolutePath(DiskInterface& disk, const std::string& path) {
  // The folder's links resolved, the last part kept: it may be a link itself.
  std::filesystem::path p = std::filesystem::path(path.empty() ? "." : path).lexically_normal();
  std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
  std::string last = p.filename().string();
  if (last == "." || last == "..") folder = p.string(), last = "";
  std::string s = disk.RealPath(folder);
  if (s.empty()) {
    std::error_code error;
    s = std::filesystem::absolute(folder, error).lexically_normal().string();
  }
  if (last.empty()) return s;
  return s == "/" ? "/" + last : s + "/" + last;
}

std::string OwnerWords(DiskInterface& disk, const std::string& path) {
  HostEntry e;
  if (disk.LookAt(path, &e) != 0 || e.leadsNowhere) return "";
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(e.mode));
  return std::string("mode ") + mode + ", owner " + UserName(e.owner) + ", group " +
         GroupName(e.group);
}

std::vector<std::string> AccessFix(DiskInterface& disk, const std::string& path,
                                   const std::string& bits) {
  std::string at = ShellWord(AbsolutePath(disk, path));
  HostEntry st;
  if (disk.LookAt(path, &st) != 0 || st.leadsNowhere) return {};
  uid_t me = geteuid();
  std::string myName = UserName(me), owner = UserName(st.owner);
  if (me == 0)
    return {"even root is refused: the entry may be immutable; to see, as root: lsattr -d " + at +
            "; to fix it, as root: chattr -i " + at};
  auto lacks = [&](int shift) {
    mode_t want = 0;
    for (char b : bits) want |= (b == 'r' ? 4 : b == 'w' ? 2 : 1) << shift;
    return (st.mode & want) != want;
  };
  if (st.owner == me) return {"to fix it, as " + myName + ": chmod u+" + bits + " " + at};
  bool inGroup = st.group == getegid();
  gid_t groups[256];
  int n = getgroups(256, groups);
  for (int i = 0; i < n; ++i) inGroup |= groups[i] == st.group;
  // Only the owner, or root, may change the mode; only root the owner.
  std::string who = st.owner == 0 ? "root" : owner + ", its owner";
  if (inGroup)
    return {"it belongs to " + owner + " and your group " + GroupName(st.group) +
            "; to fix it, as " + who + ": chmod g+" + bits + " " + at};
  std::vector<std::string> fix;
  if (st.owner != 0)
    fix.push_back("it belongs to " + owner + ": run vornedal as " + owner +
                  ", who owns the board's files, or give it to " + myName);
  else
    fix.push_back("it belongs to root (a run as root may have made it): give it to " + myName);
  fix.push_back("to fix it, as root: chown " + myName + " " + at +
                (lacks(6) ? " && chmod u+" + bits + " " + at : ""));
  return fix;
}
