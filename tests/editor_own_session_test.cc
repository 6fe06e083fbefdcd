// vornedal-config started in a session of its own (setsid, as su -c and
// service managers start it), in tmux: no controlling terminal, so it draws
// on the terminal of its standard streams, which sends it no signals. Its
// screen is the one a controlling terminal shows; byte 3 is its break key.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "testing/editor_fixture.h"
#include "testing/tmux_session.h"

namespace {

// setsid -w makes the new session and passes the program's status on.
const std::string kOwnSession = std::string("setsid -w ") + VORNEDAL_CONFIG_BIN;

class EditorOwnSession : public ::testing::Test {
 protected:
  std::unique_ptr<TmuxSession> Start(const std::string& command, const TestDir& board,
                                     int cols = 80, int rows = 25) {
    return std::make_unique<TmuxSession>(command, board.Path(), cols, rows);
  }
  static bool RowBecomes(TmuxSession& tmux, int row, const std::string& text) {
    return tmux.WaitFor([&] { return tmux.Row(row - 1) == text; });
  }
  static void ExpectTerminalGivenBack(TmuxSession& tmux) {
    EXPECT_TRUE(tmux.LineSettingsRestored());
    EXPECT_TRUE(tmux.Cursor().visible);
    EXPECT_TRUE(tmux.MarkerInDefaultColors());
  }
};

// The same keys, from the creation of VORNEDAL.CFG to an open colour entry,
// in a session of its own and on a controlling terminal: the same cells in
// the same colours, the cursor in the same place. Keys the editor takes for
// nothing are not echoed, and nothing of the creation's lines is left.
TEST_F(EditorOwnSession, ScreenEqualsAControllingTerminalRun) {
  const std::string keys[] = {"xyz",  "a", "c:\\tgx\x7f", "\r",  "\x1b[A", "c",
                              "\xc3\x9c.lst\r", "k", "07\r", "o", "1"};
  TestDir ownBoard, plainBoard;
  auto own = Start(kOwnSession, ownBoard);
  auto plain = Start(VORNEDAL_CONFIG_BIN, plainBoard);
  ASSERT_TRUE(own->WaitForText("VORNEDAL.CFG not found. Creating..."));
  for (TmuxSession* tmux : {own.get(), plain.get()}) {
    ASSERT_TRUE(tmux->WaitForText("Command (A-Q):"));
    for (const std::string& k : keys) tmux->SendBytes(k);
    ASSERT_TRUE(RowBecomes(*tmux, 15, "Enter new file ranking color: 1"));
  }
  own->WaitFor([&] { return own->ScreenWithColors() == plain->ScreenWithColors(); });
  EXPECT_EQ(own->ScreenWithColors(), plain->ScreenWithColors());
  CursorState a = own->Cursor(), b = plain->Cursor();
  EXPECT_EQ(std::make_pair(a.x, a.y), std::make_pair(b.x, b.y));
  EXPECT_EQ(own->Row(2), "<A> Path to CONFIG.TG  : C:\\TG\\");
  for (const std::string& row : own->Rows()) EXPECT_EQ(row.find("xyz"), std::string::npos) << row;

  for (TmuxSession* tmux : {own.get(), plain.get()}) {
    tmux->SendBytes("3\rq");
    EXPECT_EQ(tmux->WaitExit(), 0);
  }
  EXPECT_EQ(own->ScreenWithColors(), plain->ScreenWithColors());
  EXPECT_EQ(ownBoard.Read("VORNEDAL.CFG"), plainBoard.Read("VORNEDAL.CFG"));
  ExpectTerminalGivenBack(*own);
}

// Byte 3 is the break key in an entry and in the creation's pause: "^C",
// status 255, nothing saved, the terminal given back, as Ctrl-C does on a
// controlling terminal.
TEST_F(EditorOwnSession, ByteThreeEndsWith255) {
  {
    TestDir board;
    board.Write("VORNEDAL.CFG", DefaultSettingsBytes() + "tail");
    auto tmux = Start(kOwnSession, board);
    ASSERT_TRUE(tmux->WaitForText("Command (A-Q):"));
    tmux->SendBytes("bnew.msg");
    ASSERT_TRUE(RowBecomes(*tmux, 15, "Enter new output file: new.msg"));
    tmux->SendBytes("\x03");
    EXPECT_EQ(tmux->WaitExit(), 255);
    EXPECT_EQ(tmux->Row(14), "Enter new output file: new.msg^C");
    EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes() + "tail");
    ExpectTerminalGivenBack(*tmux);
  }
  {
    TestDir board;
    auto tmux = Start(kOwnSession, board);
    ASSERT_TRUE(tmux->WaitForText("VORNEDAL.CFG not found. Creating..."));
    tmux->SendBytes("\x03");
    EXPECT_EQ(tmux->WaitExit(), 255);
    EXPECT_EQ(tmux->Row(3), "^C");
    EXPECT_FALSE(std::filesystem::exists(board / "VORNEDAL.CFG"));
    ExpectTerminalGivenBack(*tmux);
  }
}

// An ending signal gives back the terminal of the standard streams too.
TEST_F(EditorOwnSession, SigtermGivesTheTerminalBack) {
  SKIP_UNLESS_PROC();
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
  auto tmux = Start(kOwnSession, board);
  ASSERT_TRUE(tmux->WaitForText("Command (A-Q):"));
  tmux->SendBytes("g");
  ASSERT_TRUE(RowBecomes(*tmux, 16, "[010203040506070809101112131415]"));
  // setsid, a child of the wrapper shell but no group leader, became the editor.
  int pane = tmux->PanePid(), editor = 0;
  std::ifstream("/proc/" + std::to_string(pane) + "/task/" + std::to_string(pane) + "/children") >>
      editor;
  ASSERT_GT(editor, 0);
  kill(editor, SIGTERM);
  EXPECT_EQ(tmux->WaitExit(), 128 + SIGTERM);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), DefaultSettingsBytes());
  ExpectTerminalGivenBack(*tmux);
}

// No SIGWINCH reaches it, yet the window's size is followed: too small shows
// the size, large enough again brings back the menu and the open entry.
TEST_F(EditorOwnSession, ResizeIsFollowed) {
  TestDir board;
  board.Write("VORNEDAL.CFG", DefaultSettingsBytes());
  auto tmux = Start(kOwnSession, board);
  ASSERT_TRUE(tmux->WaitForText("Command (A-Q):"));
  tmux->SendBytes("bnew.m");
  ASSERT_TRUE(RowBecomes(*tmux, 15, "Enter new output file: new.m"));
  tmux->Resize(60, 12);
  ASSERT_TRUE(RowBecomes(*tmux, 1, "Terminal is 60x12; VORNEDAL Config needs at least 80x16."));
  tmux->Resize(100, 30);
  ASSERT_TRUE(RowBecomes(*tmux, 15, "Enter new output file: new.m"));
  std::vector<std::string> rows = tmux->Rows();
  for (int r = 0; r < 12; ++r) EXPECT_EQ(rows.at(r), kDefaultMenu[r]) << r;
  EXPECT_EQ(rows.at(12), "Command (A-Q): B");
  CursorState cursor = tmux->Cursor();
  EXPECT_EQ(cursor.x, 28);
  EXPECT_EQ(cursor.y, 14);
  tmux->SendBytes("sg\r");
  ASSERT_TRUE(
      RowBecomes(*tmux, 4, "<B> Output File        : NEW.MSG       <J> Today's Totals Color : 11"));
  tmux->SendBytes("q");
  EXPECT_EQ(tmux->WaitExit(), 0);
  ExpectTerminalGivenBack(*tmux);
}

// Only the editor takes the terminal of its standard streams: vornedal in
// a session of its own keeps the quiet run of cron, whose only lines are
// its notices (the demo board lacks one area's list).
TEST_F(EditorOwnSession, GeneratorStaysQuiet) {
  TestDir dir;
  std::string board = dir / "board";
  ASSERT_EQ(ShellOutput(MAKE_DEMO_BOARD_BIN " " + ShellQuote(board) + " >/dev/null; echo $?"),
            "0\n");
  HeadlessRun headless = RunHeadlessMerged(board, VORNEDAL_BIN);
  ASSERT_EQ(headless.status, 0);
  ASSERT_NE(headless.out, "");
  TmuxSession tmux(std::string("setsid -w ") + VORNEDAL_BIN, board);
  EXPECT_EQ(tmux.WaitExit(), 0);
  std::string shown;
  for (const std::string& row : tmux.Rows())
    if (!row.empty()) shown += row + "\n";
  EXPECT_EQ(shown, headless.out + "END\n");
}

}  // namespace
