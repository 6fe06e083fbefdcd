// A full run of vornedal over the demo board, as tools/demo.sh makes it, from cron.
#include <gtest/gtest.h>

#include "testing/headless_run.h"

namespace {

// Without a terminal only the list that cannot be opened is told; the
// banner, the avoided area and "Done!" stay on the screen no one sees.
const char kNotices[] = "vornedal: Error accessing C:\\TELEGARD\\FILES\\NEWUPLDS.FB - skipping.\n";

TEST(GeneratorDemo, HeadlessRunOverTheDemoBoard) {
  TestDir dir;
  std::string board = dir / "board";
  ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) + "; echo $?"),
            "0\n");
  HeadlessRun run = RunHeadless(board, VORNEDAL_BIN);
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kNotices);
  std::string bulletin = dir.Read("board/C:/TELEGARD/BULLETIN/VORNEDAL.MSG");
  EXPECT_NE(bulletin.find("|05 DOOM19S.ZIP        |13  412 |"), std::string::npos);
  EXPECT_EQ(bulletin.find("TG30KEY"), std::string::npos) << "the avoided area was ranked";
  EXPECT_NE(bulletin.find("|12|14The Rusty |12Modem               |09"), std::string::npos);
  EXPECT_NE(bulletin.find("|1207/31/96                      |09"), std::string::npos);
}

}  // namespace
