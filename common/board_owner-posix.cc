#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/board_owner.h"
#include "common/system_calls-posix.h"

namespace {

std::string UserName(uid_t uid) {
  passwd* pw = getpwuid(uid);
  return pw ? std::string(pw->pw_name) : "uid " + std::to_string(uid);
}

std::string Who(const std::string& name, unsigned uid) {
  std::string n = std::to_string(uid);
  return name == "uid " + n ? name : name + " (uid " + n + ")";
}

std::string GroupOf(gid_t gid) {
  group* gr = getgrgid(gid);
  std::string n = std::to_string(gid);
  return gr ? "group " + std::string(gr->gr_name) + " (gid " + n + ")" : "gid " + n;
}

// The user's groups with gid among them; none for a uid without a user entry.
bool GroupsOf(uid_t uid, gid_t gid, std::vector<gid_t>* groups) {
  passwd* pw = getpwuid(uid);
  groups->clear();
  return !pw || UserGroups(std::string(pw->pw_name).c_str(), gid, groups);
}

}  // namespace

BoardOwner FindBoardOwner() {
  BoardOwner f;
  f.runnerUid = geteuid();
  f.asRoot = f.runnerUid == 0;
  f.runner = UserName(f.runnerUid);
  struct stat st;
  if (stat(".", &st) != 0) return f;  // entering it just worked; no owner, no switch
  f.uid = st.st_uid;
  f.gid = st.st_gid;
  f.owner = UserName(st.st_uid);
  f.switches = f.asRoot && st.st_uid != 0;
  return f;
}

int SwitchToBoardOwner(const BoardOwner& f, const char* name) {
  if (!f.switches) return 0;
  std::vector<gid_t> groups;
  const char* call = nullptr;
  if (!GroupsOf(f.uid, f.gid, &groups)) {
    call = "getgrouplist";
    errno = ENOMEM;
  } else if (setgroups(groups.size(), groups.data()) != 0) {
    call = "setgroups";
  } else if (setgid(f.gid) != 0) {
    call = "setgid";
  } else if (setuid(f.uid) != 0) {
    call = "setuid";
  } else if (setuid(0) == 0) {  // a switch that can be undone is none
    call = "setuid";
    errno = EPERM;
  } else {
    return 0;
  }
  std::fprintf(stderr, "%s: cannot switch to %s, the owner of this folder: %s: %s\n", name,
               Who(f.owner, f.uid).c_str(), call, std::strerror(errno));
  return kCannotSwitchStatus;
}

std::string DescribeBoardOwner(const BoardOwner& f) {
  std::string owner = Who(f.owner, f.uid) + ", " + GroupOf(f.gid);
  if (f.switches)
    return "Runs as " + owner + ", the owner of this folder: a run as root becomes that user "
           "before it opens any file.";
  if (f.asRoot) return "Runs as root: this folder is root's, so a run as root stays root.";
  if (f.uid == 0)
    return "Runs as " + Who(f.runner, f.runnerUid) + "; a run as root stays root here, as the folder is root's.";
  return "Runs as " + Who(f.runner, f.runnerUid) + "; a run as root here would become " + owner +
         ", the owner of this folder.";
}
