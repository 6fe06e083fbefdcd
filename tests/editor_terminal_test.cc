// vornedal-config in a real terminal (tmux, 80 by 25): the screen with its
// colours, typing into each kind of field, and every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "common/cp437.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/settings.h"
#include "editor/editor_run.h"
#include "testing/editor_fixture.h"
#include "testing/tmux_session.h"

namespace {

class EditorTerminal : public ::testing::Test {
 protected:
  void Start(const std::string& settings, int cols = 80, int rows = 25) {
    if (!settings.empty()) board.Write("VORNEDAL.CFG", settings);
    tmux = std::make_unique<TmuxSession>(VORNEDAL_CONFIG_BIN, board.Path(), cols, rows);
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
  // Rows 1 to 12 read as the menu over the default settings.
  void ExpectDefaultMenu() {
    std::vector<std::string> rows = tmux->Rows();
    for (int r = 0; r < 12; ++r)
      EXPECT_EQ(r < static_cast<int>(rows.size()) ? rows[r] : "", kDefaultMenu[r]) << r;
  }
  void ExpectTerminalGivenBack() {
    EXPECT_TRUE(tmux->LineSettingsRestored());
    EXPECT_TRUE(tmux->Cursor().visible);
    EXPECT_TRUE(tmux->MarkerInDefaultColors());
  }
  TestDir board;
  std::unique_ptr<TmuxSession> tmux;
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
  EXPECT_EQ(tmux->Row(0), kDefaultMenu[0]);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
  tmux->SendKeys("q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
}

TEST_F(EditorTerminal, MenuLayoutAndColours) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());
  std::vector<std::string> rows = tmux->Rows();
  for (int r = 0; r < 13; ++r) EXPECT_EQ(r < static_cast<int>(rows.size()) ? rows[r] : "", kDefaultMenu[r]) << r;
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x, 15);  // after "Command (A-Q): " on row 13
  EXPECT_EQ(cursor.y, 12);

  Cells cells(tmux->Cells());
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
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(cells.At(col, row).bg, 0) << col << "," << row;

  tmux->SendKeys("Q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  // The menu and the echoed letter stay; the wrapper's marker lands where
  // the editor left the cursor, at column 1 of row 14.
  EXPECT_EQ(tmux->Row(12), "Command (A-Q): Q");
  EXPECT_EQ(tmux->Row(13), "END");
  EXPECT_EQ(tmux->Row(2), kDefaultMenu[2]);
  ExpectTerminalGivenBack();
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
}

TEST_F(EditorTerminal, TypingIntoTheTextFields) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());

  // B: the thirteenth character is not taken; Backspace arrives as 127.
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  tmux->SendLiteral("bulletin.msgXYZ");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: bulletin.msg"));
  tmux->SendBytes("\x7f\x7f\x7f");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: bulletin."));
  Cells typing(tmux->Cells());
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
  EXPECT_EQ(tmux->Row(4), kDefaultMenu[4]);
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
  EXPECT_EQ(tmux->Row(2), kDefaultMenu[2]);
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
  Cells after(tmux->Cells());
  EXPECT_EQ(after.Foregrounds(26, 3, 7), std::string(7, 'F'));

  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  // The old bytes past each new length stay in the file.
  std::string expected = DefaultSettingsBytes();
  expected.replace(0, 41, "\x07" "D:\\BBS\\" + std::string(32, 'P') + "\\");
  expected.replace(77, 13, "\x0c" "BULLETIN.ANS");
  expected.replace(90, 9, "\x08" "\x9a" "BER.LST");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, ColourEntry) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("g");
  ASSERT_TRUE(RowBecomes(16, "[010203040506070809101112131415]"));
  ASSERT_TRUE(RowBecomes(15, "Enter new border color:"));
  Cells palette(tmux->Cells());
  std::string fg = "7";
  for (int n = 1; n <= 15; ++n) fg += std::string(2, "0123456789ABCDEF"[n]);
  EXPECT_EQ(palette.Foregrounds(1, 16, 32), fg + "7");
  EXPECT_EQ(palette.Foregrounds(1, 15, 23), std::string(23, '9'));

  // 2 cannot start a code, 0 cannot follow 0, Enter after one digit and
  // Escape do nothing; then 1 makes 01.
  tmux->SendLiteral("200");
  tmux->SendKeys("Escape");  // before Enter: with a digit at once it would be Alt
  tmux->SendKeys("Enter");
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
  Cells after(tmux->Cells());
  EXPECT_EQ(tmux->Row(8), "<G> Border Color       : 12            <O> File Ranking Color   : 13");
  EXPECT_EQ(after.Foregrounds(26, 9, 2), "CC");

  // An arrow key is no command: Up would be H.
  tmux->SendKeys("Up");
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(45, 2, "12");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
}

TEST_F(EditorTerminal, SamplesOfCodesTheEditorNeverStores) {
  std::string content = DefaultSettingsBytes();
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
  Cells cells(tmux->Cells());
  EXPECT_EQ(tmux->Row(5).substr(0, 28), "<D> Program Info Color :    ");
  EXPECT_EQ(tmux->Row(6).substr(0, 28), "<E> BBS Name Color     :    ");
  EXPECT_EQ(tmux->Row(7).substr(0, 27), "<F> Date Color         : 00");
  EXPECT_EQ(cells.Foregrounds(26, 8, 2), "00");
  EXPECT_EQ(tmux->Row(8).substr(0, 27), "<G> Border Color       : 16");
  EXPECT_EQ(cells.Foregrounds(26, 9, 2), "77");
  EXPECT_EQ(cells.At(26, 9).bg, 0);
  EXPECT_EQ(tmux->Row(9).substr(0, 27), "<H> Category Color     : 19");
  EXPECT_EQ(cells.Foregrounds(26, 10, 2), "77");
  EXPECT_EQ(cells.At(25, 10).bg, 0);
  EXPECT_EQ(cells.At(26, 10).bg, 3);
  EXPECT_EQ(cells.At(1, 11).bg, 3);   // item I, drawn after it
  EXPECT_EQ(cells.At(40, 4).bg, 3);   // items J to Q too
  EXPECT_EQ(cells.At(1, 13).bg, 3);   // and the command prompt
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content);
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, ResetRedrawsTheScreenAndQuitWritesTheDefaults) {
  std::string content = DefaultSettingsBytes();
  content.replace(0, 5, "\x04" "D:\\X");
  content.replace(13, 28, std::string(28, 'z'));  // past the path's length
  content.replace(45, 2, "14");
  content.replace(90, 13, "\x05" "A.AVD" "\xff\xff\xff\xff\xff\xff\xff");
  board.Write("VORNEDAL.CFG", content + "tail");
  Start("");
  ASSERT_TRUE(AtCommandRow());
  ASSERT_EQ(tmux->Row(2), "<A> Path to CONFIG.TG  : D:\\X");
  tmux->SendKeys("p");
  ASSERT_TRUE(RowBecomes(3, kDefaultMenu[2]));
  ASSERT_TRUE(RowBecomes(13, "Command (A-Q):"));
  std::vector<std::string> rows = tmux->Rows();
  for (int r = 0; r < 13; ++r) EXPECT_EQ(r < static_cast<int>(rows.size()) ? rows[r] : "", kDefaultMenu[r]) << r;
  for (int r = 13; r < static_cast<int>(rows.size()); ++r) EXPECT_EQ(rows[r], "") << r;
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content + "tail");  // nothing written before Q
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(13, 28, std::string(28, 'z'));
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected + "tail");
}

TEST_F(EditorTerminal, CtrlCEndsWith255AndSavesNothing) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  tmux->SendLiteral("new.msg");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.msg"));
  tmux->SendKeys("C-c");
  EXPECT_EQ(tmux->WaitExit(), 255);
  EXPECT_EQ(tmux->Row(14), "Enter new output file: new.msg^C");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, EndingSignalsGiveTheTerminalBack) {
  SKIP_UNLESS_PROC();
  for (int sig : {SIGTERM, SIGHUP}) {
    Start(DefaultSettingsBytes() + "tail");
    ASSERT_TRUE(AtCommandRow()) << sig;
    tmux->SendKeys("g");
    ASSERT_TRUE(RowBecomes(16, "[010203040506070809101112131415]")) << sig;
    int pid = EditorPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
    EXPECT_EQ(tmux->WaitExit(), 128 + sig) << sig;
    EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes() + "tail") << sig;
    ExpectTerminalGivenBack();
  }
}

TEST_F(EditorTerminal, SmallTerminalShowsItsSizeUntilItIsLargeEnough) {
  Start(DefaultSettingsBytes(), 60, 20);
  ASSERT_TRUE(RowBecomes(1, "Terminal is 60x20; VORNEDAL Config needs at least 80x16."));
  EXPECT_EQ(tmux->Row(1), "");
  tmux->SendLiteral("q");  // keys do nothing while it waits
  tmux->Resize(80, 15);
  ASSERT_TRUE(RowBecomes(1, "Terminal is 80x15; VORNEDAL Config needs at least 80x16."));
  tmux->Resize(80, 25);
  ASSERT_TRUE(AtCommandRow());
  ExpectDefaultMenu();
  EXPECT_EQ(tmux->Row(12), "Command (A-Q):");
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x, 15);
  EXPECT_EQ(cursor.y, 12);
  tmux->SendKeys("q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
  ExpectTerminalGivenBack();
}

TEST_F(EditorTerminal, CtrlCWhileTooSmallEndsWith255) {
  Start(DefaultSettingsBytes() + "tail", 40, 30);  // the line wraps, as a terminal does
  ASSERT_TRUE(RowBecomes(2, " at least 80x16."));
  tmux->SendKeys("C-c");
  EXPECT_EQ(tmux->WaitExit(), 255);
  EXPECT_EQ(tmux->Row(0), "Terminal is 40x30; VORNEDAL Config needs");
  EXPECT_EQ(tmux->Row(1), " at least 80x16.^C");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes() + "tail");
  ExpectTerminalGivenBack();
}

// Shrunk in the middle of an entry, then grown again: the menu, the command
// row, the prompt with what was typed and the cursor are back, and typing
// goes on. A resize that leaves room redraws the same screen.
TEST_F(EditorTerminal, ResizeDuringAnEntryRedrawsItIntact) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  tmux->SendLiteral("new.m");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.m"));
  tmux->Resize(60, 12);
  ASSERT_TRUE(RowBecomes(1, "Terminal is 60x12; VORNEDAL Config needs at least 80x16."));
  tmux->Resize(80, 25);
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.m"));
  ExpectDefaultMenu();
  EXPECT_EQ(tmux->Row(12), "Command (A-Q): B");
  Cells cells(tmux->Cells());
  EXPECT_EQ(cells.Foregrounds(1, 15, 28), std::string(23, '9') + std::string(5, 'F'));
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x, 28);
  EXPECT_EQ(cursor.y, 14);

  tmux->Resize(100, 30);
  tmux->SendLiteral("sg");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.msg"));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(4, "<B> Output File        : NEW.MSG       <J> Today's Totals Color : 11"));

  // In a colour entry, the palette comes back too.
  tmux->SendKeys("g");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color:"));
  tmux->SendLiteral("1");
  ASSERT_TRUE(RowBecomes(15, "Enter new border color: 1"));
  tmux->Resize(70, 25);
  ASSERT_TRUE(tmux->WaitForText("needs at least 80x16."));
  tmux->Resize(80, 25);
  ASSERT_TRUE(RowBecomes(15, "Enter new border color: 1"));
  EXPECT_EQ(tmux->Row(15), "[010203040506070809101112131415]");
  EXPECT_EQ(tmux->Row(3), "<B> Output File        : NEW.MSG       <J> Today's Totals Color : 11");
  tmux->SendLiteral("4");
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(16, ""));
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(45, 2, "14");
  expected.replace(77, 8, "\x07NEW.MSG");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
  ExpectTerminalGivenBack();
}

// Alt and a letter is a key without a character, which the editor ignores;
// Ctrl-J is a control key, not Enter.
TEST_F(EditorTerminal, AltKeysAndCtrlJAreIgnored) {
  Start(DefaultSettingsBytes());
  ASSERT_TRUE(AtCommandRow());
  tmux->SendKeys("M-q");  // would have been Escape and Q: save and quit
  tmux->SendBytes("\x1bQ");
  tmux->SendKeys("b");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file:"));
  EXPECT_EQ(tmux->Row(12), "Command (A-Q): B");
  tmux->SendLiteral("new");
  tmux->SendKeys("M-x");  // would have been Escape: the text thrown away
  tmux->SendKeys("C-j");
  tmux->SendBytes("\n");
  tmux->SendLiteral(".msg");
  ASSERT_TRUE(RowBecomes(15, "Enter new output file: new.msg"));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(4, "<B> Output File        : NEW.MSG       <J> Today's Totals Color : 11"));
  tmux->SendKeys("d");
  ASSERT_TRUE(RowBecomes(15, "Enter new program info color:"));
  tmux->SendLiteral("1");
  tmux->SendKeys("M-1");
  tmux->SendLiteral("3");
  ASSERT_TRUE(RowBecomes(15, "Enter new program info color: 13"));
  tmux->SendKeys("C-j");
  tmux->SendBytes("\x7f");
  tmux->SendLiteral("3");
  ASSERT_TRUE(RowBecomes(15, "Enter new program info color: 13"));
  tmux->SendKeys("Enter");
  ASSERT_TRUE(RowBecomes(16, ""));
  tmux->SendKeys("q");
  ASSERT_EQ(tmux->WaitExit(), 0);
  std::string expected = DefaultSettingsBytes();
  expected.replace(42, 2, "13");
  expected.replace(77, 8, "\x07NEW.MSG");
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), expected);
}

// The same keys through the real terminal and through the in-memory screen
// leave the same cells, colours and cursor: the editor draws nothing the
// terminal shows otherwise.
TEST_F(EditorTerminal, ScreenEqualsTheInMemoryRun) {
  std::string content = DefaultSettingsBytes();
  content.replace(47, 3, "\x02" "17");  // H: background 1 from there on
  content.replace(71, 2, "\x01" "7");   // E: one character
  // What the terminal sends, and the keys the console makes of it.
  const std::pair<std::string, std::vector<int>> script[] = {
      {"a", {'a'}},
      {"c:\\tgx\x7f", {'c', ':', '\\', 't', 'g', 'x', 8}},
      {"\r", {13}},
      {"\x1b[A", {0, 72}},  // Up
      {"c", {'c'}},
      {"\xc3\x9c.lst\r", {0x9A, '.', 'l', 's', 't', 13}},  // "Ü.lst"
      {"k", {'k'}},
      {"07\r", {'0', '7', 13}},
      {"o", {'o'}},
      {"1", {'1'}},  // the colour entry is left open, its palette showing
  };
  ScreenModel model;
  {
    MemoryDisk disk;
    disk.Put("VORNEDAL.CFG", content);
    ScriptedConsole memory;
    for (const auto& step : script)
      memory.keys.insert(memory.keys.end(), step.second.begin(), step.second.end());
    BulletinSettings settings;
    try {
      RunEditor(memory, disk, settings);
      ADD_FAILURE() << "the editor ended before its keys";
    } catch (const OutOfKeys&) {
    } catch (const IoError& e) {
      FAIL() << RuntimeErrorLine(e);
    }
    model = memory.Model();
  }
  ASSERT_EQ(model.RowText(16).substr(0, 32), "[010203040506070809101112131415]");

  Start(content);
  ASSERT_TRUE(AtCommandRow());
  for (const auto& step : script) tmux->SendBytes(step.first);
  tmux->WaitFor([&] { return Differences(model, tmux->Cells()).empty(); });
  EXPECT_EQ(Differences(model, tmux->Cells()), "");
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x + 1, model.col);
  EXPECT_EQ(cursor.y + 1, model.row);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content);  // nothing saved before Q
}

}  // namespace
