// Ctrl-C while vornedal waits in a file operation (a FIFO where a file should
// be, a read the system never gives back as on a hung share, the bulletin's
// write): the run ends with the break as anywhere else (^C, 255, the terminal
// given back, the old bulletin whole and nothing beside it), and the screen
// showed the step it waited in before the break.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "testing/test_board.h"
#include "testing/tmux_session.h"

namespace {

namespace fs = std::filesystem;


// A read that nothing but the end of the program ends.
const std::string kHung =
    std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM + " VORNEDAL_HANG_READ_NAME=UTILS.FB";

// A write of the new bulletin that puts half its bytes and stops there.
const std::string kStalledBulletin =
    std::string("LD_PRELOAD=") + VORNEDAL_FAULT_SHIM + " VORNEDAL_STALL_WRITE_NAME=VORNEDAL.MSG";

struct Case {
  const char* name;
  const char* fifo;    // in place of this file, or none
  std::string env;     // VAR=value ... in front of the program
  const char* before;  // the step shown before the wait
  const char* ending;  // the screen's last lines, the break's included
  const char* told;    // all a run without a terminal tells
};

const Case kCases[] = {
    {"a .FB list", "TG/FILES/UTILS.FB", "", "Generating file list...", "Generating file list...\n\n^C\n",
     "^C\n"},
    {"the avoid list, no writer", "VORNEDAL.AVD", "", "by the VORNEDAL team",
     "by the VORNEDAL team\n\n^C\n", "^C\n"},
    {"HISTORY.DAT", "TG/DATA/HISTORY.DAT", "", "", "^C\n", "^C\n"},
    {"a .FB list on a hung share", "", kHung, "Generating file list...",
     "Generating file list...\n\n^C\n", "^C\n"},
    {"the bulletin, half written", "", kStalledBulletin, "Outputting to",
     "Outputting to TG\\BULL\\VORNEDAL.MSG\n\n^C\n", "^C\n"},
};

void MakeBoard(const TestDir& dir, const Case& c) {
  TestBoard().Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  if (!*c.fifo) return;
  fs::remove(dir / c.fifo);
  ASSERT_EQ(mkfifo((dir / c.fifo).c_str(), 0666), 0);
}

// The program is asleep: in this run that is only ever a file operation.
bool Asleep(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, comm, state;
  stat >> pidField >> comm >> state;
  return state == "S";
}

void ExpectBoardUntouched(const TestDir& dir, const char* name) {
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin) << name;
  EXPECT_EQ(BulletinDirListing(dir), "VORNEDAL.MSG ") << name << ": a temporary file was left behind";
}

TEST(BreakDuringFileOperation, InATerminal) {
  SKIP_UNLESS_PROC();
  for (const Case& c : kCases) {
    TestDir dir;
    MakeBoard(dir, c);
    TmuxSession tmux("env " + c.env + " " VORNEDAL_BIN, dir.Path());
    if (*c.before) {
      ASSERT_TRUE(tmux.WaitForText(c.before, 5000)) << c.name << ": not flushed";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the wait
    tmux.SendKeys("C-c");
    ASSERT_EQ(tmux.WaitExit(), 255) << c.name;
    std::string screen;
    for (const std::string& row : tmux.Rows()) screen += row + "\n";
    std::string shown = screen.substr(0, screen.rfind("END"));
    EXPECT_TRUE(shown.ends_with(c.ending)) << c.name << ":\n" << screen;
    EXPECT_TRUE(tmux.LineSettingsRestored()) << c.name;
    EXPECT_TRUE(tmux.Cursor().visible) << c.name;
    EXPECT_TRUE(tmux.MarkerInDefaultColors()) << c.name;
    ExpectBoardUntouched(dir, c.name);
  }
}

TEST(BreakDuringFileOperation, Headless) {
  SKIP_UNLESS_PROC();
  for (const Case& c : kCases) {
    TestDir dir;
    MakeBoard(dir, c);
    pid_t pid = StartHeadless(dir.Path(), "env " + c.env + " " VORNEDAL_BIN);
    for (int i = 0; i < 500 && !Asleep(pid); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << c.name;
    EXPECT_EQ(WEXITSTATUS(status), 255) << c.name;
    EXPECT_EQ(dir.Read("out"), "") << c.name;
    EXPECT_EQ(dir.Read("err"), c.told) << c.name;
    fs::remove(dir / "out");
    fs::remove(dir / "err");
    ExpectBoardUntouched(dir, c.name);
  }
}

}  // namespace
