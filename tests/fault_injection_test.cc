// The programs when the disk fails under them or a signal ends them: a read
// error in the middle of an input ends vornedal with a device code before the
// bulletin is touched; SIGTERM, SIGHUP or a closed terminal in the middle of
// writing the bulletin leave the old one whole and nothing beside it; an
// editor whose terminal closes leaves VORNEDAL.CFG as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "testing/tmux_session.h"
#include "tools/telegard_writer.h"

namespace {

namespace fs = std::filesystem;

const std::string kShim = std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM;

// A board whose history and one list span several reads of the file layer.
void WriteLargeBoard(const TestDir& dir) {
  TestBoard board;
  board.history.assign(3000, board.history[0]);
  board.lists[1].second.assign(2000, {"PKZ204G.EXE", 25});
  board.Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
}

bool WaitFor(const std::function<bool()>& pred) {
  for (int i = 0; i < 1000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// The bulletin's temporary file has bytes: the program is stalled in its write.
bool HalfWritten(const TestDir& dir) {
  for (const auto& e : fs::directory_iterator(dir / "TG/BULL"))
    if (e.path().filename().string()[0] == '.' && fs::file_size(e.path()) > 0) return true;
  return false;
}

TEST(FaultInjection, ReadErrorInTheMiddleOfAnInput) {
  SKIP_UNLESS_PROC();
  struct Case {
    const char* file;
    const char* after;  // bytes read before the error
    const char* where;
  } cases[] = {
      {"HISTORY.DAT", "0", "LoadHistory TG\\DATA\\HISTORY.DAT"},
      {"HISTORY.DAT", "50", "LoadHistory TG\\DATA\\HISTORY.DAT"},
      {"HISTORY.DAT", "200000", "LoadHistory TG\\DATA\\HISTORY.DAT"},
      {"UTILS.FB", "200", "ScanFileAreas TG\\FILES\\UTILS.FB"},
      {"UTILS.FB", "200000", "ScanFileAreas TG\\FILES\\UTILS.FB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " after " + c.after);
    TestDir dir;
    WriteLargeBoard(dir);
    HeadlessRun run =
        RunHeadless(dir.Path(), "env " + kShim + " VORNEDAL_FAIL_READ_NAME=" + c.file +
                                    " VORNEDAL_FAIL_READ_AFTER=" + c.after + " " VORNEDAL_BIN);
    int s = run.status;
    EXPECT_GE(s, 150);
    EXPECT_LE(s, 162);
    char code[8];
    snprintf(code, sizeof code, "%03d", s);
    EXPECT_EQ(run.out, "Runtime error " + std::string(code) + " at " + c.where + ".\n");
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
    EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
  }
}

TEST(FaultInjection, EndingSignalWhileTheBulletinIsWritten) {
  SKIP_UNLESS_PROC();
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    TestDir dir;
    WriteLargeBoard(dir);
    pid_t pid =
        StartHeadless(dir.Path(), "env " + kShim + " VORNEDAL_STALL_WRITE_NAME=VORNEDAL.MSG " VORNEDAL_BIN);
    ASSERT_GT(pid, 0);
    bool stalled = WaitFor([&] { return HalfWritten(dir); });
    kill(pid, sig);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(stalled) << "the program never reached the bulletin";
    EXPECT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == sig) << wstatus;
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
    EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
  }
}

// A folder whose listing fails (as in a 32-bit build without large-file
// support) while a name differs from its file only in case: the program ends
// with a device code and makes no second file beside the one that is there.
TEST(FaultInjection, FolderListingFails) {
  SKIP_UNLESS_PROC();
  struct Case {
    const char* program;
    const char* folder;    // its listing fails ("" the board's own)
    const char* existing;  // the file there, in lower case
    const char* twin;      // the name the program forms, which must not appear
  } cases[] = {
      {VORNEDAL_BIN, "TG/BULL", "TG/BULL/vornedal.msg", "TG/BULL/VORNEDAL.MSG"},
      {VORNEDAL_CONFIG_BIN, "", "vornedal.cfg", "VORNEDAL.CFG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TestDir dir;
    TestBoard().Write(dir);
    if (fs::exists(dir / c.twin))
      fs::rename(dir / c.twin, dir / c.existing);
    else
      dir.Write(c.existing, kOldBulletin);
    std::string before = dir.Read(c.existing);
    std::string folder = c.folder[0] ? dir / c.folder : dir.Path();
    HeadlessRun run = RunHeadless(dir.Path(), "env " + kShim + " VORNEDAL_FAIL_LISTING_NAME=" +
                                                  ShellQuote(folder) + " " + c.program);
    EXPECT_EQ(run.status, 162) << run.err;
    EXPECT_EQ(run.out.rfind("Runtime error 162 at ", 0), 0u) << run.out;
    EXPECT_EQ(dir.Read(c.existing), before);
    EXPECT_FALSE(fs::exists(dir / c.twin));
  }
}

// The program running in the pane: the wrapper shell's child.
int ProgramPid(TmuxSession& tmux) {
  std::ifstream in("/proc/" + std::to_string(tmux.PanePid()) + "/task/" +
                   std::to_string(tmux.PanePid()) + "/children");
  int pid = 0;
  in >> pid;
  return pid;
}

TEST(FaultInjection, TerminalRestoredWhenEndedInTheMiddle) {
  SKIP_UNLESS_PROC();
  TestDir dir;
  WriteLargeBoard(dir);
  TmuxSession tmux("env " + kShim + " VORNEDAL_STALL_WRITE_NAME=VORNEDAL.MSG " VORNEDAL_BIN,
                   dir.Path());
  ASSERT_TRUE(WaitFor([&] { return HalfWritten(dir); }));
  int pid = ProgramPid(tmux);
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(tmux.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
}

TEST(FaultInjection, ClosedTerminalInTheMiddle) {
  SKIP_UNLESS_PROC();
  TestDir dir;
  WriteLargeBoard(dir);
  int pid = 0;
  {
    TmuxSession tmux("env " + kShim + " VORNEDAL_STALL_WRITE_NAME=VORNEDAL.MSG " VORNEDAL_BIN,
                     dir.Path());
    ASSERT_TRUE(WaitFor([&] { return HalfWritten(dir); }));
    pid = ProgramPid(tmux);
    ASSERT_GT(pid, 0);
  }  // the server goes, and the terminal with it
  EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; })) << "the program outlived its terminal";
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ");
}

// The editor with an edit made but not saved when its terminal goes away:
// it ends, and VORNEDAL.CFG stays as it was.
TEST(FaultInjection, EditorWhoseTerminalCloses) {
  SKIP_UNLESS_PROC();
  TestDir dir;
  dir.Write("VORNEDAL.CFG", telegard::SettingsFile("C:\\TG\\") + "tail");
  std::string before = dir.Read("VORNEDAL.CFG");
  int pid = 0;
  {
    TmuxSession tmux(VORNEDAL_CONFIG_BIN, dir.Path());
    ASSERT_TRUE(tmux.WaitForText("Command (A-Q):"));
    tmux.SendLiteral("B");
    tmux.SendLiteral("NEW.MSG");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitForText("Output File        : NEW.MSG"));
    pid = ProgramPid(tmux);
    ASSERT_GT(pid, 0);
  }
  EXPECT_TRUE(WaitFor([&] { return kill(pid, 0) != 0; })) << "the editor outlived its terminal";
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), before);
}

}  // namespace
