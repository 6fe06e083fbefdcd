// vornedal-check's command line, and its colours: on a terminal only, never
// with NO_COLOR set, never in a pipe.
#include <gtest/gtest.h>

#include "testing/tmux_session.h"
#include "tools/telegard_writer.h"

namespace {

std::string Check(const std::string& args) {
  return ShellOutput("cd /tmp && " VORNEDAL_CHECK_BIN " " + args +
                     " 2>&1 </dev/null; echo \"status $?\"");
}

TEST(CheckCommand, HelpVersionAndWhatItDoesNotUnderstand) {
  TestDir board;
  struct Case {
    std::string args;
    std::string output;  // its start
  } cases[] = {
      {"--help", "usage: vornedal-check [-C DIR] [DIR]\n"},
      {"--version", "vornedal-check 1.00\nstatus 0\n"},
      {"-x", "vornedal-check: unknown option -x\nusage: vornedal-check [-C DIR] [DIR]\nstatus 64\n"},
      {"a b", "vornedal-check: more than one folder\nusage: vornedal-check [-C DIR] [DIR]\nstatus 64\n"},
      {"--help --version", "usage: vornedal-check [-C DIR] [DIR]\n"},
      {"a -x --version", "vornedal-check 1.00\nstatus 0\n"},
      {board.Path() + "/none", "vornedal-check: cannot enter " + board.Path() +
                                   "/none: No such file or directory\nstatus 66\n"},
      {ShellQuote(board.Path()), "vornedal-check 1.00 in " + board.Path() + "\n"},
  };
  for (const Case& k : cases) {
    std::string out = Check(k.args);
    EXPECT_EQ(out.substr(0, k.output.size()), k.output) << k.args;
  }
  EXPECT_NE(Check("--help").find("\nstatus 0\n"), std::string::npos);
  // A folder given runs where it names, as vornedal started there would.
  EXPECT_NE(Check(ShellQuote(board.Path())).find("\nstatus 1\n"), std::string::npos);
}

TEST(CheckCommand, ColoursOnATerminalUnlessNoColorIsSet) {
  TestDir board;
  board.Write("VORNEDAL.CFG", telegard::SettingsFile(board.Path() + "/TG/"));
  struct Case {
    std::string env;
    bool colour;
  } cases[] = {{"", true}, {"NO_COLOR=1 ", false}, {"NO_COLOR= ", false}};
  for (const Case& k : cases) {
    TmuxSession tmux(k.env + VORNEDAL_CHECK_BIN, board.Path());
    ASSERT_EQ(tmux.WaitExit(), 2) << k.env;
    std::string screen = tmux.ScreenWithColors();
    EXPECT_NE(screen.find("Exit status 2: CONFIG.TG cannot be opened"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("\x1b[") != std::string::npos, k.colour) << k.env << screen;
  }
}

}  // namespace
