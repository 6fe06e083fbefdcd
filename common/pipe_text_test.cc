#include "common/pipe_text.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"

namespace {

// One shown character with its colours, "ch/fg/bg".
std::string Shown(const MemoryConsole& c, int from, int to) {
  std::string s;
  for (int col = from; col <= to; ++col) {
    const Cell& cell = c.Model().At(col, 1);
    s += static_cast<char>(cell.ch);
    s += "/" + std::to_string(cell.fg) + "/" + std::to_string(cell.bg) + " ";
  }
  return s;
}

struct PipedCase {
  const char* text;
  int columnsWritten;  // where the cursor ends, minus one
  const char* shown;    // cells 1..columnsWritten
  int fgAfter, bgAfter;
};

TEST(WritePiped, AppliesCodesAndHidesThem) {
  const PipedCase cases[] = {
      {"|09Hello", 5, "H/9/0 e/9/0 l/9/0 l/9/0 o/9/0 ", 9, 0},
      {"A|15B|23C", 3, "A/7/0 B/15/0 C/15/7 ", 15, 7},
      {"Hi|1", 2, "H/7/0 i/7/0 ", 7, 0},
      {"Hi|", 2, "H/7/0 i/7/0 ", 7, 0},
      {"|ab", 0, "", 7, 0},
      {"|24", 0, "", 7, 0},
      {"|24x", 1, "x/7/0 ", 7, 0},
      {"||05x", 2, "5/7/0 x/7/0 ", 7, 0},
      {"|0404", 2, "0/4/0 4/4/0 ", 4, 0},
      {"|1616", 2, "1/7/0 6/7/0 ", 7, 0},
      {"`07Name", 7, "`/7/0 0/7/0 7/7/0 N/7/0 a/7/0 m/7/0 e/7/0 ", 7, 0},
      {"|00|19x", 1, "x/0/3 ", 0, 3},
  };
  for (const PipedCase& k : cases) {
    MemoryConsole c;
    c.SetBackground(0);
    WritePiped(c, k.text, false);
    EXPECT_EQ(c.Column(), 1 + k.columnsWritten) << k.text;
    EXPECT_EQ(Shown(c, 1, k.columnsWritten), k.shown) << k.text;
    EXPECT_EQ(c.Model().fg, k.fgAfter) << k.text;
    EXPECT_EQ(c.Model().bg, k.bgAfter) << k.text;
  }
}

TEST(WritePiped, EmptyTextWithLineEndOnlyEndsTheLine) {
  MemoryConsole c;
  c.GoTo(5, 3);
  WritePiped(c, "", true);
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 4);
  EXPECT_EQ(c.Model().RowText(3), std::string(80, ' '));
}

TEST(WritePiped, TextIsCutAt255Characters) {
  MemoryConsole c(400, 2);
  WritePiped(c, std::string(300, 'x'), false);
  EXPECT_EQ(c.Column(), 256);
}

TEST(VisibleText, DropsBarAndBackquoteCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"|09The |12Board", "The Board"},
      {"`07Name", "Name"},
      {"Name|1", "Name"},
      {"Name|", "Name"},
      {"a||09b", "a9b"},
      {"", ""},
      {"|99x|ab", "x"},
      {"a`|b", "a"},
  };
  for (auto [text, visible] : cases) EXPECT_EQ(VisibleText(text), visible) << text;
}

}  // namespace
