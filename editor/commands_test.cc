#include "editor/commands.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "editor/menu_screen.h"
#include "editor/screen_view.h"
#include "testing/editor_fixture.h"

namespace {

TEST(Commands, ReadChoiceTakesEitherCaseAndIgnoresTheRest) {
  MemoryConsole c;
  c.GoTo(16, 13);
  c.SetForeground(15);
  // Digits, Escape, Enter, a letter past Q, Up (0 and 72, which is 'H'), then 'k'.
  c.keys = {'1', 27, 13, 'z', 'R', ' ', 0, 72, 'k'};
  BulletinSettings s;
  EXPECT_EQ(ReadChoice(c, "ABCDEFGHIJKLMNOPQ", ScreenView{s}), 'K');
  EXPECT_EQ(Trimmed(c.Model(), 13), std::string(15, ' ') + "K");
  EXPECT_EQ(c.Model().At(16, 13).fg, 15);
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 14);
}

class CommandLoopTest : public MenuFixture {};

TEST_F(CommandLoopTest, QuitLeavesTheLetterAndTheCursorOnRow14) {
  c.Type("q");
  CommandLoop(c, s);
  EXPECT_EQ(Trimmed(c.Model(), 13), "Command (A-Q): Q");
  EXPECT_EQ(Foregrounds(c.Model(), 1, 13, 16), std::string(15, '9') + "F");
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 14);
  EXPECT_EQ(Trimmed(c.Model(), 3), "<A> Path to CONFIG.TG  : C:\\TELEGARD\\");
}

TEST_F(CommandLoopTest, EachPassClearsTheCommandRow) {
  c.Type("b");
  c.keys.push_back(0);  // Right arrow: ignored
  c.keys.push_back(77);
  c.Type("x.msg\rd15\rq");
  CommandLoop(c, s);
  EXPECT_EQ(s.outputFile(), "X.MSG");
  EXPECT_EQ(s.programInfoColor(), "15");
  EXPECT_EQ(Trimmed(c.Model(), 13), "Command (A-Q): Q");
  EXPECT_EQ(Trimmed(c.Model(), 4).substr(0, 30), "<B> Output File        : X.MSG");
  EXPECT_EQ(Foregrounds(c.Model(), 26, 6, 2), "FF");
}

TEST_F(CommandLoopTest, ResetRedrawsTheWholeScreen) {
  c.Type("a\\x\\\r");
  c.Type("e01\r");
  c.Type("p");  // the keys run out at the next prompt
  EXPECT_THROW(CommandLoop(c, s), ProgramExit);
  EXPECT_EQ(s.configPath(), "C:\\TELEGARD\\");
  EXPECT_EQ(s.bbsNameColor(), "12");
  EXPECT_EQ(Trimmed(c.Model(), 3), "<A> Path to CONFIG.TG  : C:\\TELEGARD\\");
  EXPECT_EQ(Foregrounds(c.Model(), 26, 7, 2), "CC");
  // The prompt came back at row 13, where the break key's ^C ends it.
  EXPECT_EQ(Trimmed(c.Model(), 13), "Command (A-Q): ^C");
}

TEST_F(CommandLoopTest, ResetShowsOnlyTheMenu) {
  // Draw something below the menu; P clears it.
  c.GoTo(1, 20);
  c.Write("left over");
  bool quit = false;
  RunCommand(c, s, 'P', quit);
  EXPECT_FALSE(quit);
  for (int row = 12; row <= 25; ++row) EXPECT_EQ(Trimmed(c.Model(), row), "") << row;
  EXPECT_EQ(Trimmed(c.Model(), 1), "VORNEDAL Config v1.00 / 07/14/96");
}

}  // namespace
