// Root never works on a board for its user: run as root in a folder of
// another user, vornedal, vornedal-check, vornedal-config and
// vornedal-history become that user (the folder's owner and group, the
// owner's groups or none) before they open any file; a switch the system refuses ends with 5 and one line,
// nothing opened. Only root can switch, so these tests skip without it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

struct Owner {
  unsigned uid, gid;
  const char* shown;   // as the programs name the user
  const char* group;   // and the folder's group
  const char* groups;  // the supplementary groups of the switched run
};
// nobody has a user entry (and is in no group but the folder's); 54321 has none.
const Owner kOwners[] = {{65534, 100, "nobody (uid 65534)", "group users (gid 100)", "100"},
                         {54321, 54321, "uid 54321", "gid 54321", ""}};

std::string Own(const TestDir& dir, const Owner& o) {
  return "chown -R " + std::to_string(o.uid) + ":" + std::to_string(o.gid) + " " +
         ShellQuote(dir.Path());
}

// The command's output (both streams) and then its status, run headless in dir.
std::string RunIn(const TestDir& dir, const std::string& command) {
  HeadlessRun run = RunHeadlessMerged(dir.Path(), command);
  return run.out + "status " + std::to_string(run.status) + "\n";
}

// "Uid: ...", "Gid: ..." and "Groups: ..." of a live process.
std::string Identity(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line, out;
  while (std::getline(status, line))
    if (line.starts_with("Uid:") || line.starts_with("Gid:") || line.starts_with("Groups:"))
      out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  return out;
}

TEST(BoardOwner, RootBecomesTheFoldersOwnerAndTheNextRunAsThatUserWorks) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  for (const Owner& o : kOwners) {
    TestDir dir;
    TestBoard().Write(dir);
    ShellOutput(Own(dir, o));
    std::string check = RunIn(dir, VORNEDAL_CHECK_BIN);
    EXPECT_NE(check.find("\n\nRuns as " + std::string(o.shown) + ", " + o.group +
                         ", the owner of this folder: a run as root becomes that user before " +
                         "it opens any file.\n\n"),
              std::string::npos)
        << check;
    EXPECT_TRUE(check.ends_with("status 0\n")) << check;

    // Named with -C from a folder of root's: the owner is DIR's.
    TestDir elsewhere;
    ASSERT_EQ(RunIn(elsewhere, VORNEDAL_BIN " -C " + ShellQuote(dir.Path())), "status 0\n")
        << o.shown;
    struct stat st;
    ASSERT_EQ(stat((dir / "TG/BULL/VORNEDAL.MSG").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, o.uid) << o.shown << ": the new bulletin is the board's user's";
    EXPECT_EQ(st.st_gid, o.gid) << o.shown;
    // (A copy of the program where that user cannot reach the build.)
    std::string asUser = AsUser(o.uid, o.gid);
    EXPECT_EQ(RunIn(dir, asUser + VORNEDAL_BIN), "status 0\n") << o.shown;
    // vornedal-history's outputs are the user's too, and the user may replace them.
    ASSERT_EQ(RunIn(dir, VORNEDAL_HISTORY_BIN " --bulletin TG/BULL/HISTORY.MSG"), "status 0\n");
    ASSERT_EQ(stat((dir / "TG/BULL/HISTORY.MSG").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, o.uid) << o.shown << ": the history bulletin is the board's user's";
    EXPECT_EQ(RunIn(dir, asUser + VORNEDAL_HISTORY_BIN " --bulletin TG/BULL/HISTORY.MSG"),
              "status 0\n")
        << o.shown;
    // Not root's: the user's check sees the switch a root run would make.
    EXPECT_NE(RunIn(dir, asUser + VORNEDAL_CHECK_BIN).find("; a run as root here would become " +
                                                         std::string(o.shown)),
              std::string::npos);
  }
}

// An old bulletin of root's that the board's user may not write: a run as
// root works as that user too, so the check's way out is to give the file
// to that user, not a run as root.
TEST(BoardOwner, TheCheckSendsNoOneToRootForRootsOldBulletin) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  TestBoard().Write(dir);
  ShellOutput(Own(dir, kOwners[0]));
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);  // root's, 0644
  std::string check = RunIn(dir, VORNEDAL_CHECK_BIN);
  EXPECT_NE(check.find("it belongs to root (a run as root may have made it): give it to nobody"),
            std::string::npos)
      << check;
  EXPECT_EQ(check.find("run vornedal as root"), std::string::npos) << check;
  EXPECT_TRUE(check.ends_with("status 5\n")) << check;
  EXPECT_TRUE(RunIn(dir, VORNEDAL_BIN).ends_with("status 5\n"));  // as the check says
}

TEST(BoardOwner, AFolderOfRootsKeepsTheRunRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  TestDir dir;
  TestBoard().Write(dir);
  EXPECT_NE(RunIn(dir, VORNEDAL_CHECK_BIN).find(
                "\n\nRuns as root: this folder is root's, so a run as root stays root.\n\n"),
            std::string::npos);
  ASSERT_EQ(RunIn(dir, VORNEDAL_BIN), "status 0\n");
  struct stat st;
  ASSERT_EQ(stat((dir / "TG/BULL/VORNEDAL.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

TEST(BoardOwner, TheEditorSwitchesAtStartSoTheFileItCreatesIsTheUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "only root switches to the board's owner";
  for (const Owner& o : kOwners) {
    TestDir dir;
    ShellOutput(Own(dir, o));
    HeadlessKeys keys;
    pid_t pid = StartHeadless(dir.Path(), VORNEDAL_CONFIG_BIN,
                              {.in = keys.Path(), .out = "/dev/null", .err = "/dev/null"});
    if (!keys.Open()) kill(pid, SIGKILL);  // the status shows it
    for (int i = 0; i < 500 && !fs::exists(dir / "VORNEDAL.CFG"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string uid = std::to_string(o.uid), gid = std::to_string(o.gid);
    EXPECT_EQ(Identity(pid), "Uid:\t" + uid + "\t" + uid + "\t" + uid + "\t" + uid + "\n" +
                                 "Gid:\t" + gid + "\t" + gid + "\t" + gid + "\t" + gid + "\n" +
                                 "Groups:\t" + o.groups + "\n")
        << o.shown;
    EXPECT_TRUE(keys.Send("Q"));
    keys.Close();
    EXPECT_EQ(WaitHeadless(pid), 0) << o.shown;
    struct stat st;
    ASSERT_EQ(stat((dir / "VORNEDAL.CFG").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, o.uid) << o.shown;
    EXPECT_EQ(st.st_gid, o.gid) << o.shown;
  }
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
  ShellOutput(Own(dir, kOwners[0]));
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
    std::string out = RunIn(dir, "env ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " +
                                     (traced ? "strace -f -qq -e trace=open,openat,creat -o " + trace + " "
                                             : std::string()) +
                                     "unshare --user --map-root-user " + p.path + p.args);
    EXPECT_EQ(out, std::string(p.name) + ": cannot switch to nobody (uid 65534), the owner of " +
                       "this folder: setgroups: Operation not permitted\nstatus 5\n");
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

}  // namespace
