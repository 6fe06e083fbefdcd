// A full run of vornedal over the demo board, as tools/demo.sh makes it.
#include <gtest/gtest.h>

#include "common/test_dir.h"
#include "tests/tmux_harness.h"

namespace {

const char kScreen[] =
    "VORNEDAL v1.00\n"
    "Statistics bulletins for Telegard 3.0\n"
    "by the VORNEDAL team\n"
    "\n"
    "Generating file list...\n"
    "\n"
    "Avoiding directory: SYSOP.FB\n"
    "Error accessing C:\\TELEGARD\\FILES\\NEWUPLDS.FB - skipping.\n"
    "\n"
    "Outputting to C:\\TELEGARD\\BULLETIN\\VORNEDAL.MSG\n"
    "\n"
    "Done!\n";

TEST(GeneratorDemo, HeadlessRunOverTheDemoBoard) {
  TestDir dir;
  std::string board = dir / "board";
  std::string status = ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) +
                                   " && cd " + ShellQuote(board) + " && setsid " VORNEDAL_BIN
                                   " </dev/null >out 2>screen; echo $?");
  ASSERT_EQ(status, "0\n") << dir.Read("board/out");
  EXPECT_EQ(dir.Read("board/screen"), kScreen);
  std::string bulletin = dir.Read("board/C:/TELEGARD/BULLETIN/VORNEDAL.MSG");
  EXPECT_NE(bulletin.find("|05 DOOM19S.ZIP        |13  412 |"), std::string::npos);
  EXPECT_EQ(bulletin.find("TG30KEY"), std::string::npos) << "the avoided area was ranked";
  EXPECT_NE(bulletin.find("|12|14The Rusty |12Modem               |09"), std::string::npos);
  EXPECT_NE(bulletin.find("|1207/31/96                      |09"), std::string::npos);
}

}  // namespace
