#include "common/screen_model.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/signals.h"

namespace {

TEST(ScreenModel, ControlCharactersAct) {
  MemoryConsole c;
  c.Write("abc\b\bX");
  EXPECT_EQ(c.model().RowText(1).substr(0, 3), "aXc");
  c.Write("\r");
  EXPECT_EQ(c.Column(), 1);
  c.Write("\b");  // nothing to the left of column 1
  EXPECT_EQ(c.Column(), 1);
  c.GoTo(10, 1);
  c.Write("\n");
  EXPECT_EQ(c.Column(), 10);
  EXPECT_EQ(c.Row(), 2);
  c.Write("\a");
  EXPECT_EQ(c.beeps, 1);
  EXPECT_EQ(c.Column(), 10);
}

TEST(ScreenModel, ResizeKeepsWhatFitsAndTheCursorOnTheScreen) {
  ScreenModel m(4, 3);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) m.at(c, r).ch = static_cast<uint8_t>('a' + (r - 1) * 4 + (c - 1));
  m.GoTo(4, 3);
  m.bg = 2;
  m.Resize(2, 2);
  EXPECT_EQ(m.RowText(1), "ab");
  EXPECT_EQ(m.RowText(2), "ef");
  EXPECT_EQ(m.col, 2);
  EXPECT_EQ(m.row, 2);
  m.Resize(3, 4);
  EXPECT_EQ(m.RowText(1), "ab ");
  EXPECT_EQ(m.RowText(2), "ef ");
  EXPECT_EQ(m.RowText(4), "   ");
  EXPECT_EQ(m.at(3, 1).bg, 2);  // new cells in the current colours
  EXPECT_EQ(m.at(1, 1).bg, 0);
  EXPECT_EQ(m.cells.size(), 12u);
}

TEST(ScreenModel, GoToOutsideTheScreenDoesNotMove) {
  MemoryConsole c;
  c.GoTo(5, 6);
  for (auto [col, row] : {std::pair{81, 6}, {0, 6}, {5, 0}, {5, 26}}) {
    c.GoTo(col, row);
    EXPECT_EQ(c.Column(), 5);
    EXPECT_EQ(c.Row(), 6);
  }
  c.GoTo(80, 25);
  EXPECT_EQ(c.Column(), 80);
  EXPECT_EQ(c.Row(), 25);
}

TEST(ScreenModel, ClearToEndOfLineInTheLastColumnBlanksOneCell) {
  MemoryConsole c;
  c.Write(std::string(80, 'x'));  // wraps to row 2
  c.GoTo(80, 1);
  c.SetBackground(4);
  c.ClearToEndOfLine();
  EXPECT_EQ(c.model().at(80, 1), (Cell{' ', 7, 4}));
  EXPECT_EQ(c.model().at(79, 1).ch, 'x');
  EXPECT_EQ(c.Column(), 80);
}

TEST(ScreenModel, WriteInTheLastCellScrollsTheScreen) {
  MemoryConsole c;
  c.GoTo(1, 1);
  c.Write("top");
  c.GoTo(1, 25);
  c.Write("bottom");
  c.SetBackground(1);
  c.GoTo(80, 25);
  c.Write("z");
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 25);
  EXPECT_EQ(c.model().RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(c.model().at(80, 24).ch, 'z');
  EXPECT_EQ(c.model().at(1, 25), (Cell{' ', 7, 1}));
  EXPECT_NE(c.model().RowText(1).substr(0, 3), "top");
}

TEST(ScreenModel, EightyColumnsAndALineEndLeaveAnEmptyRow) {
  MemoryConsole c;
  c.Write(std::string(80, '-'));
  c.EndLine();
  EXPECT_EQ(c.Row(), 3);
  EXPECT_EQ(c.model().RowText(2), std::string(80, ' '));
}

TEST(ScreenModel, ClearScreenUsesCurrentColours) {
  MemoryConsole c;
  c.Write("x");
  c.SetForeground(14);
  c.SetBackground(2);
  c.ClearScreen();
  EXPECT_EQ(c.model().at(40, 13), (Cell{' ', 14, 2}));
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 1);
}

TEST(Console, BreakKeyShowsCaretCAndEndsWith255) {
  MemoryConsole c;
  c.Type("abc");
  c.Write("x");
  RequestBreak();
  try {
    c.Write("y");
    FAIL() << "the break key was not honoured";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 255);
  }
  EXPECT_EQ(c.model().RowText(1).substr(0, 4), "xy^C");
  EXPECT_EQ(c.Row(), 2);
  EXPECT_TRUE(c.keys.empty());  // typed-ahead keys are gone
  EXPECT_FALSE(BreakRequested());
}

TEST(Console, ByteThreeIsTheBreakKey) {
  MemoryConsole c;
  c.Type("a\x03q");
  EXPECT_EQ(c.ReadKey(), 'a');
  EXPECT_THROW(c.ReadKey(), ProgramExit);
  EXPECT_TRUE(c.keys.empty());
}

}  // namespace
