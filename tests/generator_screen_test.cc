// The screen of a full vornedal run in a real terminal: the demo board, which
// has an avoided area and a missing list, so the scan shows its lines.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/tmux_session.h"

namespace {

// The colour of a row's first character; -1 when it has none.
int FirstCharacterForeground(const std::vector<ScreenCell>& row) {
  for (const ScreenCell& cell : row)
    if (cell.held && cell.glyph != " ") return cell.fg;
  return -1;
}

TEST(GeneratorScreen, FullRunInATerminal) {
  TestDir dir;
  std::string board = dir / "board";
  ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) + "; echo $?"),
            "0\n");
  TmuxSession tmux("printf 'C:\\\\>'; " VORNEDAL_BIN, board);
  ASSERT_EQ(tmux.WaitExit(), 0);
  struct Line {
    const char* text;
    int color;  // PC colour of its first character; -1 for an empty line
  } lines[] = {
      {"VORNEDAL v1.00", 9},
      {"Statistics bulletins for Telegard 3.0", 9},
      {"by the VORNEDAL team", 9},
      {"", -1},
      {"Generating file list...", 10},
      {"", -1},
      {"Avoiding directory: SYSOP.FB", 5},
      {"Error accessing C:\\TELEGARD\\FILES\\NEWUPLDS.FB - skipping.", 4},
      {"", -1},
      {"Outputting to C:\\TELEGARD\\BULLETIN\\VORNEDAL.MSG", 15},
      {"", -1},
      {"Done!", 12},
      {"END", -1},  // the wrapper's marker: the cursor stood below "Done!"
  };
  std::vector<std::string> rows = tmux.Rows();
  std::vector<std::vector<ScreenCell>> cells = tmux.Cells();
  ASSERT_GE(rows.size(), std::size(lines));
  for (size_t r = 0; r < std::size(lines); ++r) {
    EXPECT_EQ(rows[r], lines[r].text) << "row " << r + 1;
    if (lines[r].color >= 0) {
      EXPECT_EQ(FirstCharacterForeground(cells[r]), lines[r].color) << "row " << r + 1;
    }
  }
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// In a terminal too small for the PC screen the lines wrap and scroll as the
// terminal does; the run, its bulletin and the terminal afterwards are as at
// 80 by 25.
TEST(GeneratorScreen, NarrowShortTerminal) {
  TestDir dir;
  std::string bulletins[2];
  const std::pair<int, int> sizes[] = {{80, 25}, {30, 8}};
  for (int i = 0; i < 2; ++i) {
    std::string board = dir / ("board" + std::to_string(i));
    ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) + "; echo $?"),
              "0\n");
    TmuxSession tmux(VORNEDAL_BIN, board, sizes[i].first, sizes[i].second);
    ASSERT_EQ(tmux.WaitExit(), 0);
    std::vector<std::string> rows = tmux.Rows();
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[rows.size() - 2], "Done!");
    EXPECT_EQ(rows.back(), "END");
    EXPECT_TRUE(tmux.Cursor().visible);
    EXPECT_TRUE(tmux.LineSettingsRestored());
    EXPECT_TRUE(tmux.MarkerInDefaultColors());
    std::ifstream in(board + "/C:/TELEGARD/BULLETIN/VORNEDAL.MSG", std::ios::binary);
    bulletins[i] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_FALSE(bulletins[0].empty());
  EXPECT_EQ(bulletins[1], bulletins[0]);
}

}  // namespace
