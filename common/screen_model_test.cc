#include "common/screen_model.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "common/program.h"
#include "common/signals.h"

namespace {

TEST(ScreenModel, ControlCharactersAct) {
  MemoryConsole c;
  c.Write("abc\b\bX");
  EXPECT_EQ(c.Model().RowText(1).substr(0, 3), "aXc");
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
    for (int c = 1; c <= 4; ++c) m.At(c, r).ch = static_cast<uint8_t>('a' + (r - 1) * 4 + (c - 1));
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
  EXPECT_EQ(m.At(3, 1).bg, 2);  // new cells in the current colours
  EXPECT_EQ(m.At(1, 1).bg, 0);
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
  EXPECT_EQ(c.Model().At(80, 1), (Cell{' ', 7, 4}));
  EXPECT_EQ(c.Model().At(79, 1).ch, 'x');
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
  EXPECT_EQ(c.Model().RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(c.Model().At(80, 24).ch, 'z');
  EXPECT_EQ(c.Model().At(1, 25), (Cell{' ', 7, 1}));
  EXPECT_NE(c.Model().RowText(1).substr(0, 3), "top");
}

TEST(ScreenModel, EightyColumnsAndALineEndLeaveAnEmptyRow) {
  MemoryConsole c;
  c.Write(std::string(80, '-'));
  c.EndLine();
  EXPECT_EQ(c.Row(), 3);
  EXPECT_EQ(c.Model().RowText(2), std::string(80, ' '));
}

TEST(ScreenModel, ClearScreenUsesCurrentColours) {
  MemoryConsole c;
  c.Write("x");
  c.SetForeground(14);
  c.SetBackground(2);
  c.ClearScreen();
  EXPECT_EQ(c.Model().At(40, 13), (Cell{' ', 14, 2}));
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 1);
}

// Text written at once lands as it would byte by byte: runs that wrap at the
// last column, control bytes in a run, scrolling at the bottom.
TEST(ScreenModel, TextAtOnceEqualsByteByByte) {
  const char* texts[] = {"abc", "abcdefg", "ab\rc\nd\be\af", "abcdefghijklmnopqrstuvwxyz",
                         "\n\n\nxy", "abcde\b\bZ", "12345\r\n6789"};
  for (const char* text : texts) {
    for (int startColumn : {1, 3, 5}) {
      ScreenModel whole(5, 3), bytes(5, 3);
      for (ScreenModel* m : {&whole, &bytes}) {
        m->GoTo(startColumn, 2);
        m->fg = 14;
        m->bg = 1;
      }
      whole.PutText(text);
      for (const char* p = text; *p; ++p) bytes.Put(static_cast<uint8_t>(*p));
      EXPECT_EQ(whole.cells, bytes.cells) << text << " from column " << startColumn;
      EXPECT_EQ(whole.col, bytes.col) << text;
      EXPECT_EQ(whole.row, bytes.row) << text;
    }
  }
}

TEST(ScreenModel, ClearBlanksEveryCellAtAnySize) {
  for (auto [columns, rows] : {std::pair{1, 1}, {7, 3}, {80, 25}, {81, 26}}) {
    ScreenModel m(columns, rows);
    for (Cell& c : m.cells) c.ch = '#';
    m.fg = 2;
    m.bg = 5;
    m.Clear();
    for (const Cell& c : m.cells) ASSERT_EQ(c, (Cell{' ', 2, 5})) << columns << "x" << rows;
  }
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
  EXPECT_EQ(c.Model().RowText(1).substr(0, 4), "xy^C");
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
