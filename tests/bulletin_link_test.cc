// The bulletin's replace attacked as a hostile local user would: a third
// user plants links, FIFOs and devices on the way to the bulletin of a run as
// root and of a run as the board's user. A link is followed only when it is
// the runner's own or root's. In every case nothing outside the named
// bulletin is written, truncated, chmod'ed or chown'ed, and vornedal-check
// ends with the status of the run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "testing/tree_facts.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kRoot = 0, kBoardUser = 65534, kStranger = 65533;
constexpr char kPrecious[] = "precious\n";

struct Runner {
  const char* who;
  uid_t uid;
  std::string prefix;  // in front of the command line
};
const Runner kRunners[] = {{"root", kRoot, ""}, {"the board's user", kBoardUser, kAsUnprivilegedUser}};

// A run by r, its screen (both streams) in out.
HeadlessRun RunAs(const TestDir& dir, const Runner& r, const char* program) {
  return RunHeadlessMerged(dir.Path(), "env NO_COLOR= timeout 20 " + r.prefix + program);
}

void Own(const std::string& path, uid_t uid) { ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path; }

// The board: everything the runner's, but for the victims, which are root's
// and a third user's, each in a folder of its owner.
void MakeBoard(const TestDir& dir, const Runner& r, const TestBoard& board) {
  board.Write(dir);
  for (auto& e : fs::recursive_directory_iterator(dir.Path())) Own(e.path(), r.uid);
  Own(dir.Path(), r.uid);
  // The bulletin folder is the board's user's even for a run as root.
  Own(dir / "TG/BULL", kBoardUser);
  chmod((dir / "TG/BULL").c_str(), 0777);
  dir.Write("roots/FILE", kPrecious);
  dir.Write("strangers/FILE", kPrecious);
  Own(dir / "strangers", kStranger);
  Own(dir / "strangers/FILE", kStranger);
  chmod((dir / "strangers/FILE").c_str(), 0666);
}

void LinkAs(const std::string& to, const std::string& at, uid_t owner) {
  fs::create_symlink(to, at);
  Own(at, owner);
}

struct Case {
  const char* what;
  const char* bulletinDir;
  std::function<void(const TestDir&, const Runner&)> plant;
  int rootStatus, boardStatus;  // the run's, and the check's
};

const Case kCases[] = {
    {"the folder owner's link", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       LinkAs(d / "roots/FILE", d / "TG/BULL/VORNEDAL.MSG", kBoardUser);
     },
     // Run as the board's user its own link is followed, but the file it
     // leads to is in root's folder.
     5, 5},
    {"a third user's link", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       LinkAs(d / "roots/FILE", d / "TG/BULL/VORNEDAL.MSG", kStranger);
     },
     5, 5},
    {"a third user's relative link in lower case", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       LinkAs("../../strangers/FILE", d / "TG/BULL/vornedal.msg", kStranger);
     },
     5, 5},
    {"the bulletin folder a third user's link", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       fs::remove_all(d / "TG/BULL");
       LinkAs(d / "roots", d / "TG/BULL", kStranger);
     },
     5, 5},
    {"a folder part further down a third user's link", "TG\\BULL\\OUT\\",
     [](const TestDir& d, const Runner&) { LinkAs(d / "roots", d / "TG/BULL/OUT", kStranger); }, 5,
     5},
    {"a chain: the runner's link to a third user's", "TG\\BULL\\",
     [](const TestDir& d, const Runner& r) {
       LinkAs(d / "roots/FILE", d / "TG/BULL/HOP", kStranger);
       LinkAs("HOP", d / "TG/BULL/VORNEDAL.MSG", r.uid);
     },
     5, 5},
    {"a third user's link to nothing", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       LinkAs(d / "roots/NEW", d / "TG/BULL/VORNEDAL.MSG", kStranger);
     },
     5, 5},
    {"a FIFO", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       ASSERT_EQ(mkfifo((d / "TG/BULL/VORNEDAL.MSG").c_str(), 0666), 0);
     },
     5, 5},
    {"a copy of /dev/zero", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       ASSERT_EQ(mknod((d / "TG/BULL/VORNEDAL.MSG").c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);
     },
     5, 5},
    {"root's sticky folder and root's bulletin, writable by all", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       Own(d / "TG/BULL", kRoot);
       chmod((d / "TG/BULL").c_str(), 01777);
       d.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
       chmod((d / "TG/BULL/VORNEDAL.MSG").c_str(), 0666);
     },
     // Only root, the file's owner, may put another file in its place.
     0, 5},
    {"a third user's read-only bulletin", "TG\\BULL\\",
     [](const TestDir& d, const Runner&) {
       d.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
       Own(d / "TG/BULL/VORNEDAL.MSG", kStranger);
       chmod((d / "TG/BULL/VORNEDAL.MSG").c_str(), 0444);
     },
     0, 5},
};

TEST(BulletinLink, PlantedLinksFifosAndDevicesChangeNothingOutsideTheBulletin) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links and files other owners";
  for (const Runner& r : kRunners) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.what) + ", run as " + r.who);
      TestDir dir;
      TestBoard board;
      board.bulletinDir = c.bulletinDir;
      MakeBoard(dir, r, board);
      c.plant(dir, r);
      std::string bulletin = dir / (std::string(c.bulletinDir) == "TG\\BULL\\"
                                        ? "TG/BULL/VORNEDAL.MSG"
                                        : "TG/BULL/OUT/VORNEDAL.MSG");
      std::map<std::string, std::string> before = TreeFacts(dir.Path(), bulletin);
      auto start = std::chrono::steady_clock::now();
      int check = RunAs(dir, r, VORNEDAL_CHECK_BIN).status;
      int run = RunAs(dir, r, VORNEDAL_BIN).status;
      int expected = r.uid == kRoot ? c.rootStatus : c.boardStatus;
      EXPECT_EQ(run, expected);
      EXPECT_EQ(check, run);
      // No waiting on a FIFO: the run stops at once.
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
      std::map<std::string, std::string> after = TreeFacts(dir.Path(), bulletin);
      EXPECT_EQ(after, before);
      struct stat st;
      if (run != 0 && lstat(bulletin.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        std::ifstream in(bulletin, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kOldBulletin);
      }
      EXPECT_EQ(dir.Read("roots/FILE"), kPrecious);
      EXPECT_EQ(dir.Read("strangers/FILE"), kPrecious);
    }
  }
}

// What the old bulletin gives the new one: its mode without setuid, setgid
// or sticky bits; its owner where the runner may give it, else the new
// bulletin is the runner's; a link of the runner's own is followed.
TEST(BulletinLink, TheOldBulletinGivesModeAndOwnerOnlyWhereTheRunnerMay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files other owners";
  struct Case {
    const char* what;
    uid_t oldOwner;
    mode_t oldMode;
    bool throughOwnLink;  // the bulletin is the runner's link to a file in its folder
    uid_t rootGets, boardGets;
    mode_t newMode;
  } cases[] = {
      {"a setuid old bulletin", kBoardUser, 06755, false, kBoardUser, kBoardUser, 0755},
      {"a third user's 0666 bulletin", kStranger, 0666, false, kStranger, kBoardUser, 0666},
      {"the runner's own link to its file", kBoardUser, 0640, true, kBoardUser, kBoardUser, 0640},
  };
  for (const Runner& r : kRunners) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", run as " + r.who);
      TestDir dir;
      MakeBoard(dir, r, TestBoard());
      std::string file = dir / (c.throughOwnLink ? "TG/BULL/REAL.MSG" : "TG/BULL/VORNEDAL.MSG");
      dir.Write(file.substr(dir.Path().size() + 1), kOldBulletin);
      Own(file, c.oldOwner);
      chmod(file.c_str(), c.oldMode);
      if (c.throughOwnLink) LinkAs("REAL.MSG", dir / "TG/BULL/VORNEDAL.MSG", r.uid);
      EXPECT_EQ(RunAs(dir, r, VORNEDAL_CHECK_BIN).status, 0);
      ASSERT_EQ(RunAs(dir, r, VORNEDAL_BIN).status, 0);
      struct stat st;
      ASSERT_EQ(stat(file.c_str(), &st), 0);
      EXPECT_NE(dir.Read(file.substr(dir.Path().size() + 1)), kOldBulletin);
      EXPECT_EQ(st.st_uid, r.uid == kRoot ? c.rootGets : c.boardGets);
      EXPECT_EQ(st.st_mode & 07777, c.newMode);
      EXPECT_EQ(fs::is_symlink(dir / "TG/BULL/VORNEDAL.MSG"), c.throughOwnLink);
      size_t entries = 0;
      for (const auto& e : fs::directory_iterator(dir / "TG/BULL")) entries += !e.path().empty();
      EXPECT_EQ(entries, c.throughOwnLink ? 2u : 1u) << "no temporary file left";
    }
  }
}

// In root's sticky folder a third user swaps the bulletin between a file of
// its own and a link to a setuid file of a fourth user, as fast as it can,
// while root's runs start one after another: the victim is never written,
// chmod'ed or chown'ed, and no bulletin of root's run is setuid.
TEST(BulletinLink, AFileAndLinkSwappedInARaceNeverReachTheVictim) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give files other owners";
  TestDir dir;
  Runner root = kRunners[0];
  MakeBoard(dir, root, TestBoard());
  Own(dir / "TG/BULL", kRoot);
  chmod((dir / "TG/BULL").c_str(), 01777);
  dir.Write("victim/SUID", kPrecious);
  Own(dir / "victim/SUID", 65532);
  chmod((dir / "victim/SUID").c_str(), 04755);
  std::string victim = dir / "victim/SUID";
  std::map<std::string, std::string> before = TreeFacts(dir / "victim", "");
  std::string swapper = ShellOutput(
      "cd " + ShellQuote(dir / "TG/BULL") +
      " && { setpriv --reuid=65533 --regid=65533 --clear-groups sh -c 'while :; do "
      "ln -sfn " + ShellQuote(victim) + " VORNEDAL.MSG 2>/dev/null; rm -f VORNEDAL.MSG; "
      "echo mine >VORNEDAL.MSG 2>/dev/null; rm -f VORNEDAL.MSG; done' >/dev/null 2>&1 & echo $!; }");
  int pid = std::stoi(swapper);
  // 20 seconds of runs, or the rounds VORNEDAL_RACE_ROUNDS asks for
  // (tools/test.sh --quick).
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const char* rounds = std::getenv("VORNEDAL_RACE_ROUNDS");
  const int fixedRuns = rounds ? std::atoi(rounds) : 0;
  int runs = 0;
  while (fixedRuns > 0 ? runs < fixedRuns : std::chrono::steady_clock::now() < end) {
    RunAs(dir, root, VORNEDAL_BIN);
    ++runs;
    struct stat st;
    if (lstat((dir / "TG/BULL/VORNEDAL.MSG").c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      EXPECT_EQ(st.st_mode & 07000, 0u) << "a setuid bulletin after run " << runs;
    }
  }
  kill(pid, SIGKILL);
  EXPECT_GT(runs, 0);
  EXPECT_EQ(TreeFacts(dir / "victim", ""), before);
  EXPECT_EQ(dir.Read("victim/SUID"), kPrecious);
}

}  // namespace

namespace {

// Run as root, the way to an input is judged by the same rule: a third
// user's link makes no file of root's an input of a public bulletin; root's
// own link is followed.
TEST(BulletinLink, RootReadsNoInputBehindAThirdUsersLink) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links other owners";
  struct Case {
    const char* file;
    uid_t linkOwner;
    int status;
    const char* says;
  } cases[] = {
      {"TG/DATA/HISTORY.DAT", kStranger, 3, "Error accessing HISTORY.DAT"},
      {"TG/FILES/UTILS.FB", kStranger, 0, "UTILS.FB - skipping"},
      {"TG/FILES/UTILS.FB", kRoot, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " a link of " + std::to_string(c.linkOwner));
    TestDir dir;
    TestBoard().Write(dir);
    fs::create_directories(dir / "roots");
    fs::rename(dir / c.file, dir / "roots/FILE");
    LinkAs(dir / "roots/FILE", dir / c.file, c.linkOwner);
    int check = RunAs(dir, kRunners[0], VORNEDAL_CHECK_BIN).status;
    HeadlessRun run = RunAs(dir, kRunners[0], VORNEDAL_BIN);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(check, c.status);
    const std::string& screen = run.out;
    if (*c.says) {
      EXPECT_NE(screen.find(c.says), std::string::npos) << screen;
    } else {
      EXPECT_EQ(screen, "");
    }
  }
}

}  // namespace
