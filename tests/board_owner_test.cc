// Whom a run as root works for: root's alone, root stays root; at the first
// part of another user on the way to a file it reads or writes, it becomes
// that user, with the user's own groups from the user database; what others
// may write, or a uid without a user entry, is refused with 5 and one line.
// The attacks are made against copies: nothing outside the bulletin changes,
// and vornedal-check ends as the run does. Only root switches, so these
// tests skip without it.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "testing/tree_facts.h"

namespace {

namespace fs = std::filesystem;

constexpr unsigned kNobody = 65534, kNoEntry = 54321;
constexpr char kPrecious[] = "precious\n";

// nobody's primary group and groups as the user database has them.
unsigned NobodysGroup() { return getpwuid(kNobody)->pw_gid; }
std::string NobodysGroups() {
  std::vector<gid_t> groups(64);
  int n = static_cast<int>(groups.size());
  getgrouplist("nobody", NobodysGroup(), groups.data(), &n);
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::to_string(groups[i]);
  return s;
}

void Chown(const std::string& path, unsigned uid, unsigned gid, bool all = false) {
  ShellOutput(std::string("chown -h ") + (all ? "-R " : "") + std::to_string(uid) + ":" +
              std::to_string(gid) + " " + ShellQuote(path));
}

// The command's output (both streams) and then its status, run headless in dir.
std::string RunIn(const std::string& dir, const std::string& command) {
  HeadlessRun run = RunHeadlessMerged(dir, "env NO_COLOR= " + command);
  return run.out + "status " + std::to_string(run.status) + "\n";
}
int StatusOf(const std::string& out) {
  return std::stoi(out.substr(out.rfind("status ") + 7));
}

// "Uid:", "Gid:" and "Groups:" of every thread of a live process, one block each.
std::string Identities(pid_t pid) {
  std::string out;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.starts_with("Uid:") || line.starts_with("Gid:") || line.starts_with("Groups:"))
        out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

TEST(BoardOwner, TheUsersBoardMakesRootTheUserWithTheUsersOwnGroups) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  TestBoard().Write(dir);
  // The folder's group is root's: the run takes nobody's own, not it.
  Chown(dir.Path(), kNobody, 0, true);
  std::string check = RunIn(dir.Path(), VORNEDAL_CHECK_BIN);
  EXPECT_NE(check.find("\n\nRuns as nobody (uid 65534), groups " +
                       std::string(getgrgid(NobodysGroup())->gr_name) + " (gid " +
                       std::to_string(NobodysGroup()) +
                       "): a run as root becomes that user at VORNEDAL.CFG, as " + dir.Path() +
                       " is theirs, before it opens any file for writing.\n\n"),
            std::string::npos)
      << check;
  EXPECT_EQ(StatusOf(check), 0) << check;

  // Named with -C from a folder of root's: the way is DIR's.
  TestDir elsewhere;
  ASSERT_EQ(RunIn(elsewhere.Path(), VORNEDAL_BIN " -C " + ShellQuote(dir.Path())), "status 0\n");
  struct stat st;
  ASSERT_EQ(stat((dir / "TG/BULL/VORNEDAL.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody) << "the new bulletin is the board's user's";
  EXPECT_EQ(st.st_gid, NobodysGroup());
  std::string asUser = AsUser(kNobody, NobodysGroup());
  EXPECT_EQ(RunIn(dir.Path(), asUser + VORNEDAL_BIN), "status 0\n");
  ASSERT_EQ(RunIn(dir.Path(), VORNEDAL_HISTORY_BIN " --bulletin TG/BULL/HISTORY.MSG"), "status 0\n");
  ASSERT_EQ(stat((dir / "TG/BULL/HISTORY.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody) << "the history bulletin is the board's user's";
  EXPECT_EQ(RunIn(dir.Path(), asUser + VORNEDAL_HISTORY_BIN " --bulletin TG/BULL/HISTORY.MSG"),
            "status 0\n");
  // Not root's: the user's check says what a run as root would do.
  EXPECT_NE(RunIn(dir.Path(), asUser + VORNEDAL_CHECK_BIN)
                .find("; a run as root here would become nobody (uid 65534), groups "),
            std::string::npos);
}

// An old bulletin of root's that the board's user may not write: a run as
// root works as that user too, so the check's way out is to give the file
// to that user, not a run as root.
TEST(BoardOwner, TheCheckSendsNoOneToRootForRootsOldBulletin) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  TestBoard().Write(dir);
  Chown(dir.Path(), kNobody, kNobody, true);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);  // root's, 0644
  std::string check = RunIn(dir.Path(), VORNEDAL_CHECK_BIN);
  EXPECT_NE(check.find("it belongs to root (a run as root may have made it): give it to nobody"),
            std::string::npos)
      << check;
  EXPECT_EQ(check.find("run vornedal as root"), std::string::npos) << check;
  EXPECT_EQ(StatusOf(check), 5) << check;
  EXPECT_EQ(StatusOf(RunIn(dir.Path(), VORNEDAL_BIN)), 5);  // as the check says
}

// The editor becomes the user before VORNEDAL.CFG is created, on every
// thread; a uid without a user entry is refused before anything is made.
TEST(BoardOwner, TheEditorSwitchesEveryThreadBeforeItCreatesTheSettings) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  Chown(dir.Path(), kNobody, 0);
  HeadlessKeys keys;
  pid_t pid = StartHeadless(dir.Path(), VORNEDAL_CONFIG_BIN,
                            {.in = keys.Path(), .out = "/dev/null", .err = "/dev/null"});
  if (!keys.Open()) kill(pid, SIGKILL);  // the status shows it
  for (int i = 0; i < 500 && !fs::exists(dir / "VORNEDAL.CFG"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string uid = std::to_string(kNobody), gid = std::to_string(NobodysGroup());
  std::string one = "Uid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid + "\n" + "Gid:\t" + gid +
                    "\t" + gid + "\t" + gid + "\t" + gid + "\n" + "Groups:\t" + NobodysGroups() +
                    "\n";
  std::string all = Identities(pid);
  EXPECT_GE(all.size(), 2 * one.size()) << "the signal thread is there too: " << all;
  for (size_t at = 0; at < all.size(); at += one.size()) EXPECT_EQ(all.substr(at, one.size()), one);
  EXPECT_TRUE(keys.Send("Q"));
  keys.Close();
  EXPECT_EQ(WaitHeadless(pid), 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "VORNEDAL.CFG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, NobodysGroup());

  TestDir unknown;
  Chown(unknown.Path(), kNoEntry, kNoEntry);
  std::string out = RunIn(unknown.Path(), VORNEDAL_CONFIG_BIN " </dev/null");
  EXPECT_EQ(out, "vornedal-config: " + unknown.Path() +
                     " belongs to uid 54321, which has no user entry (owner uid 54321, group "
                     "54321, mode 0755): a run as root becomes no unknown user, and refuses; give "
                     "it to the board's user (chown USER " +
                     unknown.Path() + ")\nstatus 5\n");
  EXPECT_TRUE(fs::is_empty(unknown.Path()));
}

// In a user namespace that denies setgroups (as unshare's --map-root-user
// sets it up), root is root but cannot give up its groups: no program goes
// on with them. A uid the namespace does not map shows as 65534, nobody.
TEST(BoardOwner, ARefusedSwitchEndsWith5AndOpensNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  if (ShellOutput("unshare --user --map-root-user true 2>&1; echo $?") != "0\n")
    GTEST_SKIP() << "no user namespaces here (unshare --user --map-root-user fails)";
  TestDir dir;
  TestBoard().Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  std::string settings = dir.Read("VORNEDAL.CFG");
  Chown(dir.Path(), kNobody, kNobody, true);
  struct Program {
    const char* path;
    const char* name;
    const char* args = "";
  } programs[] = {{VORNEDAL_BIN, "vornedal"},
                  {VORNEDAL_CHECK_BIN, "vornedal-check"},
                  {VORNEDAL_CONFIG_BIN, "vornedal-config"},
                  {VORNEDAL_HISTORY_BIN, "vornedal-history", " --bulletin TG/BULL/HISTORY.MSG"}};
  for (const Program& p : programs) {
    // The trace lies outside the board, which the switch would look at.
    TestDir traces;
    std::string trace = traces / "trace";
    bool traced = ShellOutput("strace -qq -o /dev/null true 2>&1; echo $?") == "0\n";
    // (The leak checker of a sanitizer build cannot run under strace.)
    std::string out = RunIn(dir.Path(), "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " +
                                            (traced ? "strace -f -qq -e trace=open,openat,creat -o " +
                                                          trace + " "
                                                    : std::string()) +
                                            "unshare --user --map-root-user " + p.path + p.args);
    std::string refused = "cannot switch to nobody (uid 65534), the owner of " + dir.Path() +
                          ": setgroups: Operation not permitted";
    if (std::string(p.name) == "vornedal-check") {
      EXPECT_NE(out.find("\n\nRefuses to run as root: " + refused + ".\n\n"), std::string::npos)
          << out;
      EXPECT_EQ(StatusOf(out), 5) << out;
    } else {
      EXPECT_EQ(out, std::string(p.name) + ": " + refused + "\nstatus 5\n");
    }
    std::ifstream in(trace);
    std::string line, opened;
    bool started = false;
    while (std::getline(in, line)) {
      started |= line.find(p.path) != std::string::npos;  // the program's own opens from here
      if (started && line.find(dir.Path()) != std::string::npos) opened += line + "\n";
      if (started && line.find("\"VORNEDAL") != std::string::npos) opened += line + "\n";
    }
    EXPECT_EQ(opened, "") << p.name;
  }
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), settings);
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
}

// The attacks of a hostile local user on root's nightly run, and the sound
// boards beside them. Each board is root's unless the case changes it; the
// victims are copies: roots/ (root's, 0755) and groups/ (root:root 0770).
struct Attack {
  const char* what;
  std::function<void(const TestDir&, TestBoard&)> before;  // changes the board before it is written
  std::function<void(const TestDir&)> after;               // and the files once written
  int status;
  const char* says;  // in the run's output, {dir} for the board's folder; "" for none
  const char* runsAs;  // in the check's identity line
};

const Attack kAttacks[] = {
    {"a board that is root's alone", nullptr, nullptr, 0, "", "Runs as root: "},
    {"a board that is the user's alone", nullptr,
     [](const TestDir& d) { Chown(d.Path(), kNobody, kNobody, true); }, 0, "",
     "a run as root becomes that user at VORNEDAL.CFG"},
    {"the user's CONFIG.TG under a root board folder, its bulletin folder root's",
     [](const TestDir&, TestBoard& b) { b.bulletinDir = "roots\\"; },
     [](const TestDir& d) {
       Chown(d / "TG/CONFIG.TG", kNobody, kNobody);
       Chown(d / "TG/DATA", kNobody, kNobody, true);
     },
     5,
     "Runtime error 005 at WriteBulletin roots\\VORNEDAL.MSG",
     "a run as root becomes that user at TG\\CONFIG.TG"},
    {"the user's folder of CONFIG.TG, its bulletin folder root's and its group's",
     [](const TestDir&, TestBoard& b) { b.bulletinDir = "groups\\"; },
     [](const TestDir& d) { Chown(d / "TG", kNobody, 0, true); }, 5,
     "Runtime error 005 at WriteBulletin groups\\VORNEDAL.MSG",
     "a run as root becomes that user at TG\\CONFIG.TG"},
    {"a root board folder a group may write",
     nullptr,
     [](const TestDir& d) {
       Chown(d.Path(), 0, 100);
       chmod(d.Path().c_str(), 02775);
     },
     5,
     "vornedal: {dir} is root's, but group users may write it (owner root, group users, mode "
     "2775): whoever writes there decides what a run as root reads and writes, so it refuses; "
     "move the board where only root or its user can write\n",
     "Refuses to run as root: {dir} is root's, but group users may write it"},
    {"a root board folder everyone may write", nullptr,
     [](const TestDir& d) { chmod(d.Path().c_str(), 0777); }, 5,
     "vornedal: {dir} is root's, but everyone may write it (owner root, group root, mode 0777)",
     "Refuses to run as root: {dir} is root's, but everyone may write it"},
    {"the user's VORNEDAL.CFG in a sticky root folder everyone may write", nullptr,
     [](const TestDir& d) {
       chmod(d.Path().c_str(), 01777);
       Chown(d / "VORNEDAL.CFG", kNobody, kNobody);
     },
     5,
     "vornedal: {dir}/VORNEDAL.CFG is nobody (uid 65534)'s (owner nobody, group nogroup, mode "
     "0644) in {dir}, a sticky folder others may write: anyone could have made it there, so a "
     "run as root becomes no one for it and refuses; move the board out of {dir}\n",
     "Refuses to run as root: {dir}/VORNEDAL.CFG is nobody (uid 65534)'s"},
    {"a data folder of a uid without a user entry", nullptr,
     [](const TestDir& d) { Chown(d / "TG/DATA", kNoEntry, kNoEntry, true); }, 5,
     "vornedal: {dir}/TG/DATA belongs to uid 54321, which has no user entry (owner uid 54321, "
     "group 54321, mode 0755): a run as root becomes no unknown user, and refuses; give it to "
     "the board's user (chown USER {dir}/TG/DATA)\n",
     "Refuses to run as root: {dir}/TG/DATA belongs to uid 54321"},
    {"a data folder everyone may write, named with an escape",
     [](const TestDir&, TestBoard& b) { b.dataPath = "TG\\E\x1b[2J\\"; },
     [](const TestDir& d) {
       fs::rename(d / "TG/DATA", d / "TG/E\x1b[2J");
       chmod((d / "TG/E\x1b[2J").c_str(), 0777);
     },
     5, "vornedal: {dir}/TG/E<1B>[2J is root's, but everyone may write it",
     "Refuses to run as root: {dir}/TG/E<1B>[2J is root's"},
    {"a list folder everyone may write: its lists are passed over", nullptr,
     [](const TestDir& d) { chmod((d / "TG/FILES").c_str(), 0777); }, 0,
     "vornedal: Error accessing TG\\FILES\\GAMES.FB - skipping.\n", "Runs as root: "},
};

std::string InDir(std::string s, const TestDir& d) {
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, d.Path());
  return s;
}

TEST(BoardOwner, RootWorksForNoOneItDidNotBecome) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  for (const Attack& a : kAttacks) {
    SCOPED_TRACE(a.what);
    TestDir dir;
    TestBoard board;
    if (a.before) a.before(dir, board);
    board.Write(dir);
    dir.Write("roots/FILE", kPrecious);
    dir.Write("groups/FILE", kPrecious);
    chmod((dir / "groups").c_str(), 0770);
    if (a.after) a.after(dir);
    std::string bulletin = dir / "TG/BULL/VORNEDAL.MSG";
    std::map<std::string, std::string> before = TreeFacts(dir.Path(), bulletin);
    std::string check = RunIn(dir.Path(), VORNEDAL_CHECK_BIN);
    EXPECT_EQ(TreeFacts(dir.Path(), bulletin), before) << "the check writes nothing";
    EXPECT_NE(check.find(InDir(a.runsAs, dir)), std::string::npos) << check;
    std::string run = RunIn(dir.Path(), VORNEDAL_BIN);
    EXPECT_EQ(StatusOf(run), a.status) << run;
    EXPECT_EQ(run.find('\x1b'), std::string::npos) << "no raw escape on the terminal";
    EXPECT_EQ(StatusOf(check), a.status) << check;
    if (*a.says) {
      EXPECT_NE(run.find(InDir(a.says, dir)), std::string::npos) << run;
    } else {
      EXPECT_EQ(run, "status 0\n");
    }
    EXPECT_EQ(TreeFacts(dir.Path(), bulletin), before);
    EXPECT_EQ(dir.Read("roots/FILE"), kPrecious);
    EXPECT_EQ(dir.Read("groups/FILE"), kPrecious);
    EXPECT_EQ(fs::exists(dir / "roots/VORNEDAL.MSG") || fs::exists(dir / "groups/VORNEDAL.MSG"),
              false);
    EXPECT_EQ(fs::exists(bulletin), a.status == 0);
  }
}

// The lists of a folder everyone may write are refused one by one, as
// files that cannot be opened; the check says why.
TEST(BoardOwner, TheCheckSaysWhyARefusedListIsPassedOver) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  TestBoard().Write(dir);
  chmod((dir / "TG/FILES").c_str(), 0777);
  std::string check = RunIn(dir.Path(), VORNEDAL_CHECK_BIN);
  EXPECT_NE(check.find("a run as root refuses it: " + dir.Path() +
                       "/TG/FILES is root's, but everyone may write it"),
            std::string::npos)
      << check;
}

// The viewer works where the other programs do: -C into the user's board,
// whose C: link is the user's, read as that user; a link the rule does not
// follow is named with its owner; an output root would refuse is refused.
TEST(BoardOwner, TheViewerFollowsTheSameRule) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir, elsewhere;
  TestBoard().Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", "|15Hello\r\n");
  fs::create_directory_symlink(".", dir / "C:");
  Chown(dir.Path(), kNobody, kNobody, true);
  chmod((dir / "TG/BULL/VORNEDAL.MSG").c_str(), 0600);  // the user's alone
  EXPECT_EQ(RunIn(elsewhere.Path(), VORNEDAL_VIEW_BIN " -C " + ShellQuote(dir.Path()) +
                                        " --ansi --no-sauce C:/TG/BULL/VORNEDAL.MSG"),
            "\x1b[0;1;37mHello\r\n\x1b[0mstatus 0\n");

  Chown(dir.Path(), 0, 0);  // the board folder root's, its C: link still the user's
  EXPECT_EQ(RunIn(dir.Path(), VORNEDAL_VIEW_BIN " C:/TG/BULL/VORNEDAL.MSG"),
            "vornedal-view: C:/TG/BULL/VORNEDAL.MSG: the link C: (to .) belongs to nobody (uid "
            "65534): a link is followed only when it belongs to the user running vornedal-view or "
            "to root\nstatus 1\n");

  chmod(elsewhere.Path().c_str(), 0777);
  dir.Write("NEWS.MSG", "news\r\n");
  std::string out = RunIn(dir.Path(), VORNEDAL_VIEW_BIN " --html -o " +
                                           ShellQuote(elsewhere / "stats.html") + " NEWS.MSG");
  EXPECT_EQ(out, "vornedal-view: " + elsewhere.Path() + " is root's, but everyone may write it " +
                     "(owner root, group root, mode 0777): whoever writes there decides what a " +
                     "run as root reads and writes, so it refuses; move the board where only " +
                     "root or its user can write\nstatus 5\n");
  EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
}

// vornedal-history judges the way to every output before it writes one.
TEST(BoardOwner, TheHistoryWritesNothingWhenOneOutputIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir, open;
  TestBoard().Write(dir);
  chmod(open.Path().c_str(), 0777);
  std::string out = RunIn(dir.Path(), VORNEDAL_HISTORY_BIN " --bulletin TG/BULL/HISTORY.MSG --html " +
                                          ShellQuote(open / "history.html"));
  EXPECT_EQ(out, "vornedal-history: " + open.Path() + " is root's, but everyone may write it " +
                     "(owner root, group root, mode 0777): whoever writes there decides what a " +
                     "run as root reads and writes, so it refuses; move the board where only " +
                     "root or its user can write\nstatus 5\n");
  EXPECT_FALSE(fs::exists(dir / "TG/BULL/HISTORY.MSG"));
  EXPECT_TRUE(fs::is_empty(open.Path()));

  // The CSV is opened before the board is read: a user's CONFIG.TG met
  // after it makes no switch, as the switch comes before any write.
  Chown(dir / "TG/CONFIG.TG", kNobody, kNobody);
  out = RunIn(dir.Path(), VORNEDAL_HISTORY_BIN " --csv TG/BULL/HISTORY.CSV");
  EXPECT_NE(out.find("vornedal-history: " + dir.Path() + "/TG/CONFIG.TG is nobody (uid 65534)'s " +
                     "(owner nobody, group nogroup, mode 0644), but this run has already opened " +
                     "TG/BULL/HISTORY.CSV for writing as root"),
            std::string::npos)
      << out;
  EXPECT_EQ(StatusOf(out), 5);
  EXPECT_EQ(BulletinDirListing(dir), "");
}

}  // namespace
