#include "common/board_owner-posix.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/board_owner.h"
#include "common/system_calls-posix.h"
#include "common/terminal_safe.h"

namespace {

// What the rule has found in this run. The identity is the process's, so
// what it knows of it is the process's too.
struct RuleState {
  std::string program = "vornedal";
  uid_t user = ::geteuid();
  bool startedAsRoot = false;  // and the rule started: a program's, not a test's in-process disk
  bool switched = false;
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;
  std::string at, part;  // the DOS name being opened at the switch, and the part that was the user's
  bool byMount = false;
  std::string current;  // the DOS name of the disk's operation now
  std::string pending;  // its refusal, without the program's name
  std::vector<std::pair<std::string, std::string>> refused;  // DOS name, why
  std::string written;  // the first file made or opened for writing, if any
  bool cwdJudged = false;
  dev_t cwdDev = 0;
  ino_t cwdIno = 0;
};

RuleState& State() {
  static RuleState s;
  return s;
}

std::string UserName(uid_t uid) {
  passwd* pw = getpwuid(uid);
  return pw ? std::string(pw->pw_name) : "uid " + std::to_string(uid);
}

std::string Who(uid_t uid) {
  std::string name = UserName(uid), n = std::to_string(uid);
  return name == "uid " + n ? name : name + " (uid " + n + ")";
}

std::string GroupName(gid_t gid) {
  group* gr = getgrgid(gid);
  return gr ? std::string(gr->gr_name) : std::to_string(gid);
}

std::string GroupWho(gid_t gid) {
  group* gr = getgrgid(gid);
  std::string n = std::to_string(gid);
  return gr ? std::string(gr->gr_name) + " (gid " + n + ")" : "gid " + n;
}

// "groups nogroup (gid 65534), users (gid 100)": the primary group first.
std::string GroupsWords(gid_t primary, const std::vector<gid_t>& groups) {
  std::string s = "groups " + GroupWho(primary);
  for (gid_t g : groups)
    if (g != primary) s += ", " + GroupWho(g);
  return s;
}

std::string Octal(mode_t mode) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
  return buf;
}

std::string Facts(const struct stat& st) {
  return "owner " + UserName(st.st_uid) + ", group " + GroupName(st.st_gid) + ", mode " +
         Octal(st.st_mode);
}

// A part's path as the sysop finds it: from "/".
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::vector<char> buf(4096);
  std::string cwd = ::getcwd(buf.data(), buf.size()) ? buf.data() : ".";
  if (path.empty() || path == ".") return cwd;
  return cwd == "/" ? "/" + path : cwd + "/" + path;
}

bool WritableByOthers(const struct stat& st) {
  return (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != 0);
}

// The line quotes paths that board files name: their control bytes shown
// as <1B>, never raw on the sysop's terminal.
void Refuse(const std::string& why) {
  RuleState& s = State();
  std::string safe = TerminalSafe(why, QuotedBytes::kRaw);
  s.refused.emplace_back(s.current, safe);
  s.pending = std::move(safe);
}

const char kMountFix[] =
    "mount it with uid= and gid= of the board's user, and dir_mode= and file_mode= (or umask=) "
    "that let no one else write";

std::string WritableLine(const struct stat& st, const std::string& path, bool mount) {
  std::string who = (st.st_mode & S_IWOTH) ? "everyone" : "group " + GroupName(st.st_gid);
  std::string fix = mount ? kMountFix
                    : path.empty() || path[0] != '/'
                        ? "give it to the board's user (chown USER " + Absolute(path) +
                              ") or let root alone write it (chmod go-w " + Absolute(path) + ")"
                        : "move the board where only root or its user can write";
  return Absolute(path) + " is root's, but " + who + " may write it (" + Facts(st) +
         "): whoever writes there decides what a run as root reads and writes, so it refuses; " +
         fix;
}

std::string StickyLine(const struct stat& st, const std::string& path, const std::string& parent) {
  return Absolute(path) + " is " + Who(st.st_uid) + "'s (" + Facts(st) + ") in " +
         Absolute(parent) +
         ", a sticky folder others may write: anyone could have made it there, so a run as "
         "root becomes no one for it and refuses; move the board out of " +
         Absolute(parent);
}

RootStep Become(const struct stat& st, const std::string& path, int fsFd) {
  RuleState& s = State();
  if (!s.written.empty()) {
    Refuse(Absolute(path) + " is " + Who(st.st_uid) + "'s (" + Facts(st) + "), but this run has " +
           "already opened " + s.written + " for writing as root, and becomes no one once it " +
           "has written, so it refuses; give the board's folder to that user, so that the run " +
           "becomes them before it writes");
    return RootStep::kRefused;
  }
  bool mount = OnOneOwnerMount(fsFd);
  passwd* pw = getpwuid(st.st_uid);
  if (!pw) {
    Refuse(Absolute(path) + " belongs to uid " + std::to_string(st.st_uid) +
           ", which has no user entry (" + Facts(st) +
           "): a run as root becomes no unknown user, and refuses; " +
           (mount ? "mount it with uid= of the board's user"
                  : "give it to the board's user (chown USER " + Absolute(path) + ")"));
    return RootStep::kRefused;
  }
  std::string name = pw->pw_name;
  gid_t gid = pw->pw_gid;
  std::vector<gid_t> groups;
  const char* call = nullptr;
  if (!UserGroups(name.c_str(), gid, &groups)) {
    call = "getgrouplist";
    errno = ENOMEM;
  } else if (setgroups(groups.size(), groups.data()) != 0) {
    call = "setgroups";
  } else if (setgid(gid) != 0) {
    call = "setgid";
  } else if (setuid(st.st_uid) != 0) {
    call = "setuid";
  } else if (setuid(0) == 0) {  // a switch that can be undone is none
    call = "setuid";
    errno = EPERM;
  }
  if (call) {
    std::string why = std::strerror(errno);  // before the names' look-ups change errno
    Refuse("cannot switch to " + Who(st.st_uid) + ", the owner of " + Absolute(path) + ": " +
           call + ": " + why);
    return RootStep::kRefused;
  }
  s.switched = true;
  s.user = ::geteuid();
  s.uid = st.st_uid;
  s.gid = gid;
  s.groups = std::move(groups);
  s.at = s.current;
  s.part = Absolute(path);
  s.byMount = mount;
  return RootStep::kSwitched;
}

// The current folder and each folder above it, held open, from it up to "/".
struct Chain {
  std::vector<int> fds;
  std::vector<struct stat> st;
  std::vector<std::string> paths;
  ~Chain() {
    for (int fd : fds) ::close(fd);
  }
};

bool ChainOfCurrentFolder(Chain* c) {
  int fd = ::open(".", kOpenPathOnly | O_DIRECTORY | O_CLOEXEC);
  while (fd >= 0) {
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      return false;
    }
    if (!c->st.empty() && c->st.back().st_dev == st.st_dev && c->st.back().st_ino == st.st_ino) {
      ::close(fd);
      break;  // ".." of the top is the top
    }
    c->fds.push_back(fd);
    c->st.push_back(st);
    fd = ::openat(fd, "..", kOpenPathOnly | O_DIRECTORY | O_CLOEXEC);
  }
  if (c->fds.empty()) return false;
  // Named from getcwd where it has as many parts as the chain.
  std::string cwd = Absolute("");
  std::vector<std::string> names;
  for (std::string p = cwd; p.size() > 1;) {
    names.push_back(p);
    p = p.substr(0, p.rfind('/'));
    if (p.empty()) p = "/";
  }
  names.push_back("/");
  for (size_t i = 0; i < c->fds.size(); ++i)
    c->paths.push_back(names.size() == c->fds.size() ? names[i]
                                                     : i + 1 == c->fds.size() ? "/" : cwd);
  return true;
}

}  // namespace

RootVerdict RootRuleFor(const struct stat* parent, const struct stat& st) {
  if (parent && parent->st_uid == 0 && S_ISDIR(parent->st_mode) && WritableByOthers(*parent) &&
      st.st_uid != 0)
    return RootVerdict::kStrangerInSticky;  // a parent refused for itself never gets here
  if (S_ISLNK(st.st_mode)) return RootVerdict::kGoOn;
  // A device or FIFO is written into, never replaced, and no input reads one.
  if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return RootVerdict::kGoOn;
  if (st.st_uid != 0) return RootVerdict::kBecome;
  if (WritableByOthers(st) && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))
    return RootVerdict::kWritable;
  return RootVerdict::kGoOn;
}

uid_t RunUser() { return State().user; }

bool RootRuleJudges() {
  const RuleState& s = State();
  return s.startedAsRoot && !s.switched;
}

void NoteOpenedForWriting(std::string_view dosName) {
  RuleState& s = State();
  if (s.startedAsRoot && !s.switched && s.written.empty()) s.written = dosName;
}

void BeginRootRule(std::string_view dosName) {
  RuleState& s = State();
  s.current = dosName;
  s.pending.clear();
}

RootStep JudgeRootPart(const struct stat* parent, const std::string& parentPath,
                       const struct stat& st, const std::string& path, int fsFd) {
  switch (RootRuleFor(parent, st)) {
    case RootVerdict::kGoOn:
      return RootStep::kGoOn;
    case RootVerdict::kBecome:
      return Become(st, path, fsFd);
    case RootVerdict::kWritable:
      Refuse(WritableLine(st, path, OnOneOwnerMount(fsFd)));
      return RootStep::kRefused;
    case RootVerdict::kStrangerInSticky:
      Refuse(StickyLine(st, path, parentPath));
      return RootStep::kRefused;
  }
  return RootStep::kRefused;
}

RootStep JudgeCurrentFolder() {
  RuleState& s = State();
  struct stat here;
  if (::stat(".", &here) != 0) return RootStep::kGoOn;  // the walk's own open fails and says so
  if (s.cwdJudged && here.st_dev == s.cwdDev && here.st_ino == s.cwdIno) return RootStep::kGoOn;
  Chain c;
  if (!ChainOfCurrentFolder(&c)) {
    std::string why = std::strerror(errno);
    Refuse("the way from / to " + Absolute("") + " cannot be looked at: " + why);
    return RootStep::kRefused;
  }
  for (size_t i = c.fds.size(); i-- > 0;) {
    const struct stat* parent = i + 1 < c.fds.size() ? &c.st[i + 1] : nullptr;
    RootStep step = JudgeRootPart(parent, parent ? c.paths[i + 1] : "", c.st[i], c.paths[i], c.fds[i]);
    if (step != RootStep::kGoOn) return step;
  }
  s.cwdJudged = true;
  s.cwdDev = here.st_dev;
  s.cwdIno = here.st_ino;
  return RootStep::kGoOn;
}

std::string UserWords(unsigned uid) { return Who(uid); }

void StartRootRule(const char* name) {
  State().program = name;
  State().user = ::geteuid();
  State().startedAsRoot = State().user == 0;
}

std::string PendingRefusal() {
  const RuleState& s = State();
  return s.pending.empty() ? "" : s.program + ": " + s.pending;
}

std::string RefusalOf(std::string_view dosName) {
  for (const auto& [name, why] : State().refused)
    if (name == dosName) return why;
  return "";
}

namespace {

// What a run as root would do here, found from the current folder's way
// alone: for a check that is not root and so cannot follow the run.
std::string PredictedRootRun() {
  Chain c;
  if (!ChainOfCurrentFolder(&c)) return "; a run as root here would judge each file's way from /.";
  for (size_t i = c.fds.size(); i-- > 0;) {
    const struct stat* parent = i + 1 < c.fds.size() ? &c.st[i + 1] : nullptr;
    const struct stat& st = c.st[i];
    switch (RootRuleFor(parent, st)) {
      case RootVerdict::kGoOn:
        continue;
      case RootVerdict::kBecome: {
        passwd* pw = getpwuid(st.st_uid);
        if (!pw)
          return "; a run as root here would refuse: " + c.paths[i] + " belongs to uid " +
                 std::to_string(st.st_uid) + ", which has no user entry.";
        std::vector<gid_t> groups;
        UserGroups(pw->pw_name, pw->pw_gid, &groups);
        return "; a run as root here would become " + Who(st.st_uid) + ", " +
               GroupsWords(pw->pw_gid, groups) + ", as " + c.paths[i] + " is theirs.";
      }
      case RootVerdict::kWritable:
        return "; a run as root here would refuse: " +
               WritableLine(st, c.paths[i], OnOneOwnerMount(c.fds[i])) + ".";
      case RootVerdict::kStrangerInSticky:
        return "; a run as root here would refuse: " + StickyLine(st, c.paths[i], c.paths[i + 1]) +
               ".";
    }
  }
  return "; a run as root stays root here, as the way to this folder is root's alone.";
}

}  // namespace

namespace {

std::string RunIdentityWords() {
  const RuleState& s = State();
  if (!s.startedAsRoot) return "Runs as " + Who(::geteuid()) + PredictedRootRun();
  if (!s.pending.empty()) return "Refuses to run as root: " + s.pending + ".";
  if (s.switched)
    return "Runs as " + Who(s.uid) + ", " + GroupsWords(s.gid, s.groups) +
           ": a run as root becomes that user at " + s.at + ", as " + s.part + " is theirs" +
           (s.byMount ? " (the mount's uid= makes it so)" : "") +
           ", before it opens any file for writing.";
  return "Runs as root: each file it reads and the way to the bulletin are root's alone, so a "
         "run as root stays root.";
}

}  // namespace

std::string DescribeRunIdentity() { return TerminalSafe(RunIdentityWords(), QuotedBytes::kUtf8); }
