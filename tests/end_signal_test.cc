// SIGTERM or SIGHUP at any instant of a run in a terminal: whatever the
// program was doing (starting, hiding the cursor, drawing, reading, ending),
// the terminal comes back with its line settings, its colours and a visible
// cursor. Many runs, each signalled at a random instant, within a bounded time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <cstring>
#include <thread>

#include "testing/test_board.h"
#include "testing/tmux_session.h"

namespace {

using Clock = std::chrono::steady_clock;

// A board whose run lasts some milliseconds (about 10 here): long .FB lists.
void WriteLongBoard(const TestDir& dir) {
  TestBoard board;
  for (auto& [path, files] : board.lists)
    for (int i = 0; i < 40000; ++i) files.push_back({"F" + std::to_string(i) + ".ZIP", static_cast<uint16_t>(i % 97)});
  board.Write(dir);
}

struct Program {
  const char* name;
  const char* path;
  int spreadMs;  // signals fall within this much of the start
};

TEST(EndingSignals, AtAnyInstantTheTerminalComesBack) {
  TestDir board;
  WriteLongBoard(board);
  const Program programs[] = {{"vornedal", VORNEDAL_BIN, 12}, {"vornedal-config", VORNEDAL_CONFIG_BIN, 40}};
  std::mt19937 random(std::random_device{}());
  auto end = Clock::now() + std::chrono::seconds(40);
  int runs = 0;
  for (; runs < 240 && Clock::now() < end; ++runs) {
    const Program& p = programs[runs % 2];
    int sig = random() % 2 ? SIGTERM : SIGHUP;
    int delayUs = static_cast<int>(random() % (p.spreadMs * 1000));
    // The program starts when the test says so, not when tmux is ready.
    TestDir state;
    std::string pidFile = state / "pid", go = state / "go";
    ASSERT_EQ(mkfifo(go.c_str(), 0600), 0);
    TmuxSession tmux("sh -c 'echo $$ > " + pidFile + "; read x < " + go + "; exec " + p.path + "'",
                     board.Path());
    std::ofstream(go) << "go" << std::endl;
    pid_t pid = 0;
    for (int i = 0; i < 500 && !pid; ++i) {
      std::ifstream(pidFile) >> pid;
      if (!pid) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, sig);
    int status = tmux.WaitExit();

    std::string what = std::string(p.name) + " given " + (sig == SIGTERM ? "SIGTERM" : "SIGHUP") +
                       " after " + std::to_string(delayUs) + " us";
    EXPECT_TRUE(status == 128 + sig || (status == 0 && p.name == std::string("vornedal")))
        << what << ": status " << status;
    EXPECT_TRUE(tmux.Cursor().visible) << what;
    EXPECT_TRUE(tmux.LineSettingsRestored()) << what;
    EXPECT_TRUE(tmux.MarkerInDefaultColors()) << what;
    if (HasFailure()) break;
  }
}

}  // namespace

namespace {

// A run the system holds in a file call (a hung share) still ends by the
// signal, with the terminal back and no temporary file left.
TEST(EndingSignals, EndARunHeldInAFileCall) {
  TestDir board;
  TestBoard().Write(board);
  board.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  struct Case {
    const char* fault;
    const char* before;  // the step shown before the wait
  } cases[] = {{"VORNEDAL_HANG_READ_NAME=UTILS.FB", "Generating file list..."},
               {"VORNEDAL_STALL_WRITE_NAME=VORNEDAL.MSG", "Outputting to"}};
  for (const Case& c : cases)
    for (int sig : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.fault) + " " + strsignal(sig));
      TestDir state;
      TmuxSession tmux("sh -c 'echo $$ > " + state / "pid" + "; exec env LD_PRELOAD=" +
                           VORNEDAL_FAULT_SHIM + " " + c.fault + " " VORNEDAL_BIN "'",
                       board.Path());
      ASSERT_TRUE(tmux.WaitForText(c.before, 5000));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));  // into the wait
      pid_t pid = 0;
      std::ifstream(state / "pid") >> pid;
      ASSERT_GT(pid, 0);
      kill(pid, sig);
      EXPECT_EQ(tmux.WaitExit(5000), 128 + sig);
      EXPECT_TRUE(tmux.Cursor().visible);
      EXPECT_TRUE(tmux.LineSettingsRestored());
      EXPECT_TRUE(tmux.MarkerInDefaultColors());
      EXPECT_EQ(board.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
      EXPECT_EQ(BulletinDirListing(board), "VORNEDAL.MSG ");
    }
}

}  // namespace
