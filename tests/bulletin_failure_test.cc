// How vornedal ends when an input or the bulletin fails: the status, the
// lines it leaves, and the bulletin directory afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status = -1;
  std::string out, screen;
};

// Runs vornedal headless in dir, with env (VAR=value ...) in front.
Outcome RunIn(const TestDir& dir, const std::string& env = "", const std::string& user = "") {
  HeadlessRun run = RunHeadless(dir.Path(), "env " + env + " " + user + VORNEDAL_BIN);
  return {run.status, run.out, run.err};
}

TEST(BulletinFailure, EndsWithTheStatusAndLeavesTheOldBulletinAlone) {
  struct Case {
    const char* name;
    std::function<void(TestDir&)> spoil;
    int status;
    std::string seen;  // in the screen, or the start of the runtime error line
  } cases[] = {
      {"no CONFIG.TG", [](TestDir& d) { fs::remove(d / "TG/CONFIG.TG"); }, 2,
       "VORNEDAL v1.00 - Error\nError accessing CONFIG.TG\n"},
      {"no HISTORY.DAT", [](TestDir& d) { fs::remove(d / "TG/DATA/HISTORY.DAT"); }, 3,
       "VORNEDAL v1.00 - Error\nError accessing HISTORY.DAT\n"},
      {"short CONFIG.TG", [](TestDir& d) { fs::resize_file(d / "TG/CONFIG.TG", 7075); }, 100,
       "Runtime error 100 at LoadSystemConfig TG\\CONFIG.TG."},
      {"HISTORY.DAT with a stray byte",
       [](TestDir& d) { fs::resize_file(d / "TG/DATA/HISTORY.DAT", 2 * 103 + 1); }, 100,
       "Runtime error 100 at LoadHistory TG\\DATA\\HISTORY.DAT."},
      {"FAREAS.DAT with a stray byte",
       [](TestDir& d) { fs::resize_file(d / "TG/DATA/FAREAS.DAT", 411 + 1); }, 100,
       "Runtime error 100 at ScanFileAreas TG\\DATA\\FAREAS.DAT."},
      {".FB with a stray byte", [](TestDir& d) { fs::resize_file(d / "TG/FILES/UTILS.FB", 146); },
       100, "Runtime error 100 at ScanFileAreas TG\\FILES\\UTILS.FB."},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard().Write(dir);
    dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
    c.spoil(dir);
    Outcome r = RunIn(dir);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status >= 100)
      EXPECT_EQ(r.out, c.seen + "\n") << c.name;
    else
      EXPECT_NE(r.screen.find(c.seen), std::string::npos) << c.name << ":\n" << r.screen;
    EXPECT_EQ(r.screen.find("Done!"), std::string::npos) << c.name;
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin) << c.name;
    EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ") << c.name;
  }
}

TEST(BulletinFailure, BulletinThatCannotBeCreated) {
  struct Case {
    const char* name;
    std::function<void(TestDir&, TestBoard&)> spoil;
    int status;
  } cases[] = {
      {"missing directory", [](TestDir&, TestBoard& b) { b.bulletinDir = "TG\\NOPE\\"; }, 3},
      {"a directory in its place",
       [](TestDir& d, TestBoard&) { fs::create_directories(d / "TG/BULL/VORNEDAL.MSG"); }, 5},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard board;
    c.spoil(dir, board);
    board.Write(dir);
    Outcome r = RunIn(dir);
    EXPECT_EQ(r.status, c.status) << c.name;
    char code[8];
    snprintf(code, sizeof code, "%03d", c.status);
    std::string path = board.bulletinDir + "VORNEDAL.MSG";
    EXPECT_EQ(r.out, "Runtime error " + std::string(code) + " at WriteBulletin " + path + ".\n");
    EXPECT_EQ(r.screen, "") << "the runtime error line alone tells";
    EXPECT_EQ(BulletinDirListing(dir), c.status == 5 ? "VORNEDAL.MSG " : "") << c.name;
  }
}

TEST(BulletinFailure, ReadOnlyBulletinIsAccessDenied) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir dir;
  TestBoard().Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  ShellOutput("chmod -R a+rwX " + ShellQuote(dir.Path()));
  chmod((dir / "TG/BULL/VORNEDAL.MSG").c_str(), 0444);
  Outcome r = RunIn(dir, "", kAsUnprivilegedUser);
  EXPECT_EQ(r.status, 5) << r.out;
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
}

TEST(BulletinFailure, DiskFillingDuringTheWriteKeepsTheOldBulletinWhole) {
  SKIP_UNLESS_PROC();
  for (const char* after : {"0", "1000"}) {
    TestDir dir;
    TestBoard().Write(dir);
    dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
    Outcome r = RunIn(dir, std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM +
                           " VORNEDAL_FAIL_WRITE_NAME=VORNEDAL.MSG VORNEDAL_FAIL_WRITE_AFTER=" + after);
    EXPECT_EQ(r.status, 101) << after;
    EXPECT_EQ(r.out, "Runtime error 101 at WriteBulletin TG\\BULL\\VORNEDAL.MSG.\n");
    EXPECT_EQ(r.screen.find("Done!"), std::string::npos);
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
    EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ") << "a temporary file was left behind";
  }
}

TEST(BulletinFailure, ReadErrorInAListEndsTheRunBeforeTheBulletin) {
  SKIP_UNLESS_PROC();
  TestDir dir;
  TestBoard().Write(dir);
  Outcome r = RunIn(dir, std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM +
                         " VORNEDAL_FAIL_READ_NAME=UTILS.FB VORNEDAL_FAIL_READ_AFTER=0");
  EXPECT_GE(r.status, 150) << r.out;
  EXPECT_LE(r.status, 162) << r.out;
  EXPECT_TRUE(r.out.ends_with(" at ScanFileAreas TG\\FILES\\UTILS.FB.\n")) << r.out;
  EXPECT_EQ(BulletinDirListing(dir), "");
}

TEST(BulletinReplace, NewBulletinKeepsThePermissionBitsOfTheOld) {
  TestDir dir;
  TestBoard().Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  chmod((dir / "TG/BULL/VORNEDAL.MSG").c_str(), 0640);
  ASSERT_EQ(RunIn(dir).status, 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "TG/BULL/VORNEDAL.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_NE(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
}

}  // namespace
