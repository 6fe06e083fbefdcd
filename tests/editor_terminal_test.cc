// vornedal-config in a real terminal (tmux, 80 by 25): the screen with its
// colours, typing into each kind of field, and every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "common/pc_colors.h"
#include "common/settings.h"
#include "common/test_dir.h"
#include "tests/tmux_harness.h"

namespace {

std::string FreshBytes() {
  BulletinSettings s;
  SetDefaults(s);
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
}

// The pane's cells as PC colours, read back from tmux's SGR sequences. A
// default colour counts as the PC's light grey on black.
struct Cells {
  struct Cell {
    std::string ch = " ";
    int fg = 7, bg = 0;
  };
  explicit Cells(const std::string& screen) : rows(25, std::vector<Cell>(80)) {
    int fg = 7, bg = 0, row = 0, col = 0;
    bool bold = false;
    auto pc = [](int ansi) {
      for (int i = 0; i < 8; ++i)
        if (kPcToAnsi[i] == ansi) return i;
      return 0;
    };
    for (size_t i = 0; i < screen.size();) {
      unsigned char b = screen[i];
      if (b == 0x1b && i + 1 < screen.size() && screen[i + 1] == '[') {
        size_t end = i + 2;
        while (end < screen.size() && !(screen[end] >= 0x40 && screen[end] <= 0x7e)) ++end;
        if (end < screen.size() && screen[end] == 'm') {
          std::vector<int> p;
          std::string cur;
          for (size_t j = i + 2; j <= end; ++j) {
            if (screen[j] == ';' || j == end) {
              p.push_back(cur.empty() ? 0 : std::stoi(cur));
              cur.clear();
            } else {
              cur.push_back(screen[j]);
            }
          }
          for (size_t k = 0; k < p.size(); ++k) {
            int n = p[k];
            if (n == 0) fg = 7, bg = 0, bold = false;
            else if (n == 1) bold = true;
            else if (n == 22) bold = false;
            else if (n >= 30 && n <= 37) fg = pc(n - 30) + (bold ? 8 : 0);
            else if (n == 39) fg = 7;
            else if (n >= 40 && n <= 47) bg = pc(n - 40);
            else if (n == 49) bg = 0;
            else if (n >= 90 && n <= 97) fg = 8 + pc(n - 90);
            else if (n >= 100 && n <= 107) bg = pc(n - 100);
            else if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
              int c = p[k + 2];
              int v = c < 8 ? pc(c) : c < 16 ? 8 + pc(c - 8) : 7;
              if (n == 38) fg = v; else bg = v & 7;
              k += 2;
            }
          }
        }
        i = end + 1;
        continue;
      }
      if (b == '\n') {
        ++row;
        col = 0;
        ++i;
        continue;
      }
      size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (row < 25 && col < 80) rows[row][col] = Cell{screen.substr(i, len), fg, bg};
      ++col;
      i += len;
    }
  }
  // 1-based, as the editor counts.
  const Cell& at(int column, int row) const { return rows[row - 1][column - 1]; }
  std::string Foregrounds(int column, int row, int n) const {
    std::string s;
    for (int c = column; c < column + n; ++c) s.push_back("0123456789ABCDEF"[at(c, row).fg & 15]);
    return s;
  }
  std::vector<std::vector<Cell>> rows;
};

class EditorTerminal : public ::testing::Test {
 protected:
  void Start(const std::string& settings) {
    if (!settings.empty()) board.Write("VORNEDAL.CFG", settings);
    tmux = std::make_unique<TmuxSession>(VORNEDAL_CONFIG_BIN, board.path());
  }
  bool AtCommandRow() { return tmux->WaitForText("Command (A-Q):"); }
  // The text of row (1-based) once it reads text; false after the timeout.
  bool RowBecomes(int row, const std::string& text) {
    return tmux->WaitFor([&] { return tmux->Row(row - 1) == text; });
  }
  // The editor itself, a child of the pane's wrapper shell.
  int EditorPid() {
    int pane = tmux->PanePid();
    int child = 0;
    tmux->WaitFor([&] {
      std::ifstream in("/proc/" + std::to_string(pane) + "/task/" + std::to_string(pane) +
                       "/children");
      return static_cast<bool>(in >> child);
    });
    return child;
  }
  void ExpectTerminalGivenBack() {
    EXPECT_TRUE(tmux->LineSettingsRestored());
    EXPECT_TRUE(tmux->Cursor().visible);
    EXPECT_TRUE(tmux->MarkerInDefaultColors());
  }
  TestDir board;
  std::unique_ptr<TmuxSession> tmux;
};

const char* const kMenu[] = {
    "VORNEDAL Config v1.00 / 07/14/96",
    "",
    "<A> Path to CONFIG.TG  : C:\\TELEGARD\\",
    "<B> Output File        : VORNEDAL.MSG  <J> Today's Totals Color : 11",
    "<C> Avoided Dir List   : VORNEDAL.AVD  <K> BPS Rates Color      : 02",
    "<D> Program Info Color : 04            <L> BPS Percents Color   : 10",
    "<E> BBS Name Color     : 12            <M> Top Files Color      : 05",
    "<F> Date Color         : 12            <N> File Downloads Color : 13",
    "<G> Border Color       : 09            <O> File Ranking Color   : 13",
    "<H> Category Color     : 03            <P> Reset to Default Values",
    "<I> Totals Color       : 11            <Q> Quit VORNEDAL Config",
    "",
    "Command (A-Q):",
};

TEST_F(EditorTerminal, MissingFileIsCreatedThenTheMenuShows) {
  Start("");
  std::vector<std::string> seen;
  // The lines stand for the second of the pause, until the menu clears them.
  ASSERT_TRUE(tmux->WaitFor([&] {
    seen = tmux->Rows();
    return seen.size() > 2 && seen[2] == "VORNEDAL.CFG not found. Creating...";
  }));
  EXPECT_EQ(seen[0], "");
  EXPECT_EQ(seen[1], "VORNEDAL Config v1.00");
  ASSERT_TRUE(AtCommandRow());
  EXPECT_EQ(tmux->Row(0), kMenu[0]);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), FreshBytes());
  tmux->SendKeys("q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), FreshBytes());
}

TEST_F(EditorTerminal, MenuLayoutAndColours) {
  Start(FreshBytes());
  ASSERT_TRUE(AtCommandRow());
  std::vector<std::string> rows = tmux->Rows();
  for (int r = 0; r < 13; ++r) EXPECT_EQ(r < static_cast<int>(rows.size()) ? rows[r] : "", kMenu[r]) << r;
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x, 15);  // after "Command (A-Q): " on row 13
  EXPECT_EQ(cursor.y, 12);

  Cells cells(tmux->ScreenWithColors());
  EXPECT_EQ(cells.Foregrounds(1, 1, 32), std::string(32, '9'));
  for (int row = 3; row <= 11; ++row)
    EXPECT_EQ(cells.Foregrounds(1, row, 25), "191" + std::string(22, '7')) << row;
  for (int row = 4; row <= 11; ++row) EXPECT_EQ(cells.Foregrounds(40, row, 4), "1917") << row;
  EXPECT_EQ(cells.Foregrounds(26, 3, 12), std::string(12, 'F'));
  EXPECT_EQ(cells.Foregrounds(26, 4, 12), std::string(12, 'F'));
  EXPECT_EQ(cells.Foregrounds(26, 5, 12), std::string(12, 'F'));
  const std::pair<int, const char*> left[] = {{6, "44"}, {7, "CC"}, {8, "CC"},
                                              {9, "99"}, {10, "33"}, {11, "BB"}};
  for (auto [row, fg] : left) EXPECT_EQ(cells.Foregrounds(26, row, 2), fg) << row;
  const std::pair<int, const char*> right[] = {{4, "BB"}, {5, "22"}, {6, "AA"},
                                               {7, "55"}, {8, "DD"}, {9, "DD"}};
  for (auto [row, fg] : right) EXPECT_EQ(cells.Foregrounds(67, row, 2), fg) << row;
  EXPECT_EQ(cells.Foregrounds(1, 13, 14), std::string(14, '9'));
  for (int row = 1; row <= 13; ++row)
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(cells.at(col, row).bg, 0) << col << "," << row;

  tmux->SendKeys("Q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  // The menu and the echoed letter stay; the wrapper's marker lands where
  // the editor left the cursor, at column 1 of row 14.
  EXPECT_EQ(tmux->Row(12), "Command (A-Q): Q");
  EXPECT_EQ(tmux->Row(13), "END");
  EXPECT_EQ(tmux->Row(2), kMenu[2]);
  ExpectTerminalGivenBack();
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), FreshBytes());
}

TEST_F(EditorTerminal, TypingIntoTheTextFields) {
  Start(FreshBytes());
  ASSERT_TRUE(AtCommandRow());

  // B: the thirteenth character is not taken; Backspace arrives as 127.
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  tmux->SendLiteral("bulletin.msgXYZ");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: bulletin.msg"));
  tmux->SendBytes("\x7f\x7f\x7f");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: bulletin."));
  Cells typing(tmux->ScreenWithColors());
  EXPECT_EQ(typing.Foregrounds(1, 15, 32), std::string(23, '9') + std::string(9, 'F'));
  EXPECT_EQ(typing.Foregrounds(1, 13, 16), std::string(15, '9') + "F");
  EXPECT_EQ(tmux->Row(12), "Command (A-Q): B");
  tmux->SendLiteral("ans");
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(4, "<B> Output File        : BULLETIN.ANS  <J> Today's Totals Color : 11"));
  EXPECT_EQ(tmux->Row(14), "");

  // C: Escape and an empty Enter keep the value; typed UTF-8 is taken.
  tmux->SendKeys("c");
  ASSERT_TRUE(RowBecomes(15, "Enter new avoid dirs list:"));
  tmux->SendLiteral("skip.lst");
  ASSERT_TRUE(RowBecomes(15, "Enter new avoid dirs list: skip.lst"));
  tmux->SendKeys("Escape");
  ASSERT_TRUE(RowBecomes(15, ""));
  EXPECT_EQ(tmux->Row(4), kMenu[4]);
  tmux->SendKeys("c");
  ASSERT_TRUE(RowBecomes(15, "Enter new avoid dirs list:"));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(15, ""));
  tmux->SendKeys("c");
  ASSERT_TRUE(RowBecomes(15, "Enter new avoid dirs list:"));
  tmux->SendLiteral("Über.lst");
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(5, "<C> Avoided Dir List   : ÜBER.LST      <K> BPS Rates Color      : 02"));

  // A: 40 characters without a backslash have no room for one; 39 get it.
  tmux->SendKeys("a");
  ASSERT_TRUE(RowBecomes(15, "Enter new CONFIG.TG path:"));
  tmux->SendLiteral(std::string(41, 'p'));
  ASSERT_TRUE(RowBecomes(15, "Enter new CONFIG.TG path: " + std::string(40, 'p')));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(15, ""));
  EXPECT_EQ(tmux->Row(2), kMenu[2]);
  tmux->SendKeys("a");
  ASSERT_TRUE(RowBecomes(15, "Enter new CONFIG.TG path:"));
  tmux->SendLiteral(std::string(39, 'p'));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(3, "<A> Path to CONFIG.TG  : " + std::string(39, 'P') + "\\"));

  // A shorter path blanks the old one on screen.
  tmux->SendKeys("a");
  ASSERT_TRUE(RowBecomes(15, "Enter new CONFIG.TG path:"));
  tmux->SendLiteral("d:\\bbs");
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(3, "<A> Path to CONFIG.TG  : D:\\BBS\\"));
  Cells after(tmux->ScreenWithColors());
  EXPECT_EQ(after.Foregrounds(26, 3, 7), std::string(7, 'F'));

  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  // The old bytes past each new length stay in the file.
  std::string expected = FreshBytes();
  expected.replace(0, 41, "\x07" "D:\\BBS\\" + std::string(32, 'P') + "\\");
  expected.replace(77, 13, "\x0c" "BULLETIN.ANS");
  expected.replace(90, 9, "\x08" "\x9a" "BER.LST");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, ColourEntry) {
  Start(FreshBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("g");
  ASSERT_TRUE(RowBecomes(16, "[010203040506070809101112131415]"));
  ASSERT_TRUE(RowBecomes(15, "Enter new border color:"));
  Cells palette(tmux->ScreenWithColors());
  std::string fg = "7";
  for (int n = 1; n <= 15; ++n) fg += std::string(2, "0123456789ABCDEF"[n]);
  EXPECT_EQ(palette.Foregrounds(1, 16, 32), fg + "7");
  EXPECT_EQ(palette.Foregrounds(1, 15, 23), std::string(23, '9'));

  // 2 cannot start a code, 0 cannot follow 0, Enter after one digit and
  // Escape do nothing; then 1 makes 01.
  tmux->SendLiteral("200");
  tmux->SendKeys("Enter");
  tmux->SendKeys("Escape");
  tmux->SendLiteral("1");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color: 01"));
  tmux->SendBytes("\x7f\x7f");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color:"));
  tmux->SendLiteral("16");  // 6 cannot follow 1
  tmux->SendLiteral("5");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color: 15"));
  tmux->SendBytes("\x7f");
  tmux->SendLiteral("2");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color: 12"));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(16, ""));
  EXPECT_EQ(tmux->Row(14), "");
  Cells after(tmux->ScreenWithColors());
  EXPECT_EQ(tmux->Row(8), "<G> Border Color       : 12            <O> File Ranking Color   : 13");
  EXPECT_EQ(after.Foregrounds(26, 9, 2), "CC");

  // An arrow key is no command: Up would be H.
  tmux->SendKeys("Up");
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = FreshBytes();
  expected.replace(45, 2, "12");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
}

TEST_F(EditorTerminal, SamplesOfCodesTheEditorNeverStores) {
  std::string content = FreshBytes();
  auto put = [&](size_t at, const std::string& code) {
    content[at] = static_cast<char>(code.size());
    content.replace(at + 1, code.size(), code);
  };
  put(41, "");    // D
  put(71, "1");   // E
  put(74, "00");  // F
  put(44, "16");  // G
  put(47, "19");  // H: background 3 from here on
  board.Write("VORNEDAL.CFG", content);
  Start("");
  ASSERT_TRUE(AtCommandRow());
  Cells cells(tmux->ScreenWithColors());
  EXPECT_EQ(tmux->Row(5).substr(0, 28), "<D> Program Info Color :    ");
  EXPECT_EQ(tmux->Row(6).substr(0, 28), "<E> BBS Name Color     :    ");
  EXPECT_EQ(tmux->Row(7).substr(0, 27), "<F> Date Color         : 00");
  EXPECT_EQ(cells.Foregrounds(26, 8, 2), "00");
  EXPECT_EQ(tmux->Row(8).substr(0, 27), "<G> Border Color       : 16");
  EXPECT_EQ(cells.Foregrounds(26, 9, 2), "77");
  EXPECT_EQ(cells.at(26, 9).bg, 0);
  EXPECT_EQ(tmux->Row(9).substr(0, 27), "<H> Category Color     : 19");
  EXPECT_EQ(cells.Foregrounds(26, 10, 2), "77");
  EXPECT_EQ(cells.at(25, 10).bg, 0);
  EXPECT_EQ(cells.at(26, 10).bg, 3);
  EXPECT_EQ(cells.at(1, 11).bg, 3);   // item I, drawn after it
  EXPECT_EQ(cells.at(40, 4).bg, 3);   // items J to Q too
  EXPECT_EQ(cells.at(1, 13).bg, 3);   // and the command prompt
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content);
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, ResetRedrawsTheScreenAndQuitWritesTheDefaults) {
  std::string content = FreshBytes();
  content.replace(0, 5, "\x04" "D:\\X");
  content.replace(13, 28, std::string(28, 'z'));  // past the path's length
  content.replace(45, 2, "14");
  content.replace(90, 13, "\x05" "A.AVD" "\xff\xff\xff\xff\xff\xff\xff");
  board.Write("VORNEDAL.CFG", content + "tail");
  Start("");
  ASSERT_TRUE(AtCommandRow());
  ASSERT_EQ(tmux->Row(2), "<A> Path to CONFIG.TG  : D:\\X");
  tmux->SendKeys("p");
  ASSERT_TRUE(RowBecomes(3, kMenu[2]));
  ASSERT_TRUE(RowBecomes(13, "Command (A-Q):"));
  std::vector<std::string> rows = tmux->Rows();
  for (int r = 0; r < 13; ++r) EXPECT_EQ(r < static_cast<int>(rows.size()) ? rows[r] : "", kMenu[r]) << r;
  for (int r = 13; r < static_cast<int>(rows.size()); ++r) EXPECT_EQ(rows[r], "") << r;
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content + "tail");  // nothing written before Q
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = FreshBytes();
  expected.replace(13, 28, std::string(28, 'z'));
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected + "tail");
}

TEST_F(EditorTerminal, CtrlCEndsWith255AndSavesNothing) {
  Start(FreshBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  tmux->SendLiteral("new.msg");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.msg"));
  tmux->SendKeys("C-c");
  EXPECT_EQ(tmux->WaitExit(), 255);
  EXPECT_EQ(tmux->Row(14), "Enter new output file: new.msg^C");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), FreshBytes());
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, EndingSignalsGiveTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    Start(FreshBytes() + "tail");
    ASSERT_TRUE(AtCommandRow()) << sig;
    tmux->SendKeys("g");
    ASSERT_TRUE(RowBecomes(16, "[010203040506070809101112131415]")) << sig;
    int pid = EditorPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    EXPECT_EQ(tmux->WaitExit(), 128 + sig) << sig;
    EXPECT_EQ(board.Read("VORNEDAL.CFG"), FreshBytes() + "tail") << sig;
    ExpectTerminalGivenBack();
  }
}

}  // namespace
