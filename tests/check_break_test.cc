// Ctrl-C during vornedal-check ends it as it ends the run, with 255, but
// with its report of what it found so far, in a terminal and without one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "testing/test_board.h"
#include "testing/tmux_session.h"

namespace {

// The check waits in its read of UTILS.FB until the break cuts it short.
const std::string kSlow = std::string("env LD_PRELOAD=") + VORNEDAL_FAULT_SHIM +
                          " VORNEDAL_SLOW_READ_NAME=UTILS.FB " VORNEDAL_CHECK_BIN;

constexpr char kEnding[] = "Exit status 255: broken off with Ctrl-C";

// The check itself (not the shell or env before it) waits.
bool Asleep(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pidField, comm, state;
  stat >> pidField >> comm >> state;
  return comm == "(vornedal-check)" && state == "S";
}

void ExpectReportSoFar(const std::string& report) {
  EXPECT_NE(report.find("GAMES.FB"), std::string::npos) << report;  // read before the break
  EXPECT_NE(report.find(kEnding), std::string::npos) << report;
  // A read broken off says nothing against the file it was in.
  EXPECT_EQ(report.find("nterrupted"), std::string::npos) << report;
}

TEST(CheckBreak, EndsWith255AndTheReportSoFar) {
  TestDir dir;
  TestBoard().Write(dir);
  pid_t pid = StartHeadless(dir.Path(), kSlow);
  for (int i = 0; i < 500 && !Asleep(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal";
  EXPECT_EQ(WEXITSTATUS(status), 255);
  ExpectReportSoFar(dir.Read("out"));
  EXPECT_EQ(dir.Read("err"), "");

  TestDir state;
  TmuxSession tmux("sh -c 'echo $$ > " + state / "pid" + "; exec " + kSlow + "'", dir.Path(), 200, 60);
  pid = 0;
  ASSERT_TRUE(tmux.WaitFor([&] { return std::ifstream(state / "pid") >> pid && Asleep(pid); }));
  tmux.SendKeys("C-c");
  EXPECT_EQ(tmux.WaitExit(), 255);
  std::string screen;
  for (const std::string& row : tmux.Rows()) screen += row + "\n";
  ExpectReportSoFar(screen);
}

}  // namespace
