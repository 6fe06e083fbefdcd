// How vornedal ends when it cannot start: in a real terminal and headless.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/test_dir.h"
#include "tests/tmux_harness.h"

namespace {

TEST(GeneratorExit, MissingSettingsInTerminal) {
  TestDir board;
  TmuxSession tmux(VORNEDAL_BIN, board.path());
  ASSERT_EQ(tmux.WaitExit(), 1);
  std::string screen;
  for (const std::string& row : tmux.Rows()) screen += row + "\n";
  EXPECT_NE(screen.find("VORNEDAL v1.00 - Error\nError accessing VORNEDAL.CFG\n"), std::string::npos)
      << screen;
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

TEST(GeneratorExit, HeadlessRunWritesPlainLinesToStandardError) {
  TestDir board;
  board.Write("VORNEDAL.CFG", std::string(50, '\0'));
  std::string cmd = "cd " + ShellQuote(board.path()) + " && setsid " VORNEDAL_BIN
                    " </dev/null 2>err; echo \" $?\"";
  std::string out = ShellOutput(cmd);
  EXPECT_EQ(out, "Runtime error 100 at LoadSettings VORNEDAL.CFG.\n 100\n");
  EXPECT_EQ(board.Read("err").find('\x1b'), std::string::npos);
}

TEST(GeneratorExit, ReadOnlySettingsFileCannotBeOpened) {
  SKIP_UNLESS_ROOT();
  TestDir board;
  board.Write("VORNEDAL.CFG", std::string(103, '\0'));
  chmod(board.path().c_str(), 0755);
  chmod((board / "VORNEDAL.CFG").c_str(), 0444);
  std::string cmd = "cd " + ShellQuote(board.path()) + " && setsid " + kAsUnprivilegedUser +
                    VORNEDAL_BIN " </dev/null 2>/dev/null; echo $?";
  EXPECT_EQ(ShellOutput(cmd), "1\n");
}

}  // namespace
