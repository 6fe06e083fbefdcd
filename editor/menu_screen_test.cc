#include "editor/menu_screen.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "testing/editor_fixture.h"

namespace {

BulletinSettings Defaults() {
  BulletinSettings s;
  SetDefaults(s);
  return s;
}

TEST(MenuScreen, DefaultsDrawEveryItemAtItsPlace) {
  MemoryConsole c;
  c.Write("old text");
  DrawMenuScreen(c, Defaults());
  for (int row = 1; row <= 11; ++row) EXPECT_EQ(Trimmed(c.Model(), row), kDefaultMenu[row - 1]) << row;
  for (int row = 12; row <= 25; ++row) EXPECT_EQ(Trimmed(c.Model(), row), "") << row;
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 12);
  EXPECT_EQ(c.Model().fg, 7);
}

TEST(MenuScreen, ColoursOfTitleItemsValuesAndSamples) {
  MemoryConsole c;
  DrawMenuScreen(c, Defaults());
  const ScreenModel& m = c.Model();
  EXPECT_EQ(Foregrounds(m, 1, 1, 32), std::string(32, '9'));
  // "<A> Path..." : brackets 1, key 9, the space and the text 7, value 15.
  EXPECT_EQ(Foregrounds(m, 1, 3, 26), "191" + std::string(22, '7') + "F");
  EXPECT_EQ(Foregrounds(m, 26, 3, 12), std::string(12, 'F'));
  EXPECT_EQ(Foregrounds(m, 26, 4, 12), std::string(12, 'F'));
  EXPECT_EQ(Foregrounds(m, 26, 5, 12), std::string(12, 'F'));
  EXPECT_EQ(Foregrounds(m, 40, 4, 4), "1917");
  EXPECT_EQ(Foregrounds(m, 40, 11, 4), "1917");
  // Samples: D to I at column 26, J to O at column 67, each in its colour.
  const std::pair<int, const char*> left[] = {{6, "44"}, {7, "CC"}, {8, "CC"},
                                              {9, "99"}, {10, "33"}, {11, "BB"}};
  for (auto [row, fg] : left) EXPECT_EQ(Foregrounds(m, 26, row, 2), fg) << row;
  const std::pair<int, const char*> right[] = {{4, "BB"}, {5, "22"}, {6, "AA"},
                                               {7, "55"}, {8, "DD"}, {9, "DD"}};
  for (auto [row, fg] : right) EXPECT_EQ(Foregrounds(m, 67, row, 2), fg) << row;
  for (const Cell& cell : m.cells) EXPECT_EQ(cell.bg, 0);
}

TEST(MenuScreen, BackgroundFoundAtStartStays) {
  MemoryConsole c;
  c.SetBackground(1);
  DrawMenuScreen(c, Defaults());
  for (const Cell& cell : c.Model().cells) ASSERT_EQ(cell.bg, 1);
}

TEST(MenuScreen, ValueWithABarTakesItAsAColourCode) {
  MemoryConsole c;
  BulletinSettings s = Defaults();
  s.setOutputFile("AB|12CD|xyE");
  DrawMenuScreen(c, s);
  EXPECT_EQ(c.Model().RowText(4).substr(25, 6), "ABCDE ");
  EXPECT_EQ(Foregrounds(c.Model(), 26, 4, 5), "FFCCC");
}

struct SampleCase {
  const char* code;
  const char* shown;  // at the sample's place
  int fgAfter, bgAfter;
  const char* shownFg;
};

TEST(MenuScreen, SamplesOfCodesTheEditorNeverStores) {
  const SampleCase cases[] = {
      {"04", "04", 4, 0, "44"},
      {"15", "15", 15, 0, "FF"},
      {"", "  ", 7, 0, "77"},
      {"1", "  ", 11, 0, "77"},   // "|11": switches to 11, shows nothing
      {"7", "  ", 7, 0, "77"},    // "|77" names no colour
      {"00", "00", 0, 0, "00"},   // black, invisible on black
      {"16", "16", 7, 0, "77"},
      {"19", "19", 7, 3, "77"},
      {"23", "23", 7, 7, "77"},
      {"24", "24", 7, 0, "77"},
      {"ab", "ab", 7, 0, "77"},
  };
  for (const SampleCase& k : cases) {
    MemoryConsole c;
    c.GoTo(26, 6);
    DrawColorSample(c, k.code);
    EXPECT_EQ(c.Model().RowText(6).substr(25, 2), k.shown) << k.code;
    EXPECT_EQ(Foregrounds(c.Model(), 26, 6, 2), k.shownFg) << k.code;
    EXPECT_EQ(c.Model().fg, k.fgAfter) << k.code;
    EXPECT_EQ(c.Model().bg, k.bgAfter) << k.code;
    EXPECT_EQ(c.Column(), 1) << k.code;
    EXPECT_EQ(c.Row(), 7) << k.code;
  }
}

TEST(MenuScreen, BackgroundCodeInTheFileColoursWhatFollows) {
  MemoryConsole c;
  BulletinSettings s = Defaults();
  s.setColor(ColorField::kProgramInfo, "20");  // D: background 4
  DrawMenuScreen(c, s);
  const ScreenModel& m = c.Model();
  EXPECT_EQ(m.At(26, 6).bg, 4);         // the sample's own digits
  EXPECT_EQ(m.At(26, 6).fg, 7);         // in the item text's colour
  EXPECT_EQ(m.At(1, 7).bg, 4);          // and everything drawn after it
  EXPECT_EQ(m.At(1, 5).bg, 0);          // but not what came before
  EXPECT_EQ(Trimmed(m, 6).substr(25), "20            <L> BPS Percents Color   : 10");
}

TEST(MenuScreen, DrawMenuItemWithAndWithoutLineEnd) {
  MemoryConsole c;
  c.GoTo(40, 10);
  DrawMenuItem(c, 1, 9, 7, "<>", "PReset to Default Values", true);
  EXPECT_EQ(Trimmed(c.Model(), 10).substr(39), "<P> Reset to Default Values");
  EXPECT_EQ(Foregrounds(c.Model(), 40, 10, 5), "19177");
  EXPECT_EQ(c.Column(), 1);
  EXPECT_EQ(c.Row(), 11);
  EXPECT_EQ(c.Model().fg, 7);
  DrawMenuItem(c, 2, 3, 4, "[]", "Xy", false);
  EXPECT_EQ(Trimmed(c.Model(), 11), "[X] y");
  EXPECT_EQ(Foregrounds(c.Model(), 1, 11, 5), "23244");
  EXPECT_EQ(c.Column(), 6);
}

TEST(MenuScreen, BlankFieldLeavesTheCursorInPlace) {
  MemoryConsole c;
  c.Write(std::string(70, 'x'));
  c.GoTo(26, 1);
  c.SetForeground(15);
  BlankField(c, 40);
  EXPECT_EQ(c.Model().RowText(1), std::string(25, 'x') + std::string(40, ' ') +
                                      std::string(5, 'x') + std::string(10, ' '));
  EXPECT_EQ(c.Column(), 26);
  EXPECT_EQ(c.Row(), 1);
}

TEST(MenuScreen, ShowPromptLeavesTheAnswerColour) {
  MemoryConsole c;
  ShowPrompt(c, 9, 15, "Command (A-Q): ");
  c.Write("Q");
  EXPECT_EQ(Trimmed(c.Model(), 1), "Command (A-Q): Q");
  EXPECT_EQ(Foregrounds(c.Model(), 1, 1, 16), std::string(15, '9') + "F");
}

TEST(MenuScreen, PaletteRowShowsTheFifteenCodesInTheirColours) {
  MemoryConsole c;
  DrawPaletteRow(c);
  EXPECT_EQ(Trimmed(c.Model(), 16), "[010203040506070809101112131415]");
  std::string fg = "7";
  for (int n = 1; n <= 15; ++n) fg += std::string(2, "0123456789ABCDEF"[n]);
  EXPECT_EQ(Foregrounds(c.Model(), 1, 16, 32), fg + "7");
  EXPECT_EQ(c.Row(), 17);
  EXPECT_EQ(c.Model().fg, 7);
}

TEST(MenuScreen, ShorterPathLeavesNoTraceOfTheLongOne) {
  MemoryConsole c;
  BulletinSettings s = Defaults();
  s.setConfigPath(std::string(39, 'X') + "\\");
  DrawMenuScreen(c, s);
  EXPECT_EQ(c.Model().RowText(3).substr(25, 41), std::string(39, 'X') + "\\ ");
  c.GoTo(1, 15);
  c.Write("Enter new CONFIG.TG path: d:\\");
  s.setConfigPath("D:\\");
  RedrawAfter(c, s, 'A');
  EXPECT_EQ(Trimmed(c.Model(), 3), "<A> Path to CONFIG.TG  : D:\\");
  EXPECT_EQ(Trimmed(c.Model(), 15), "");
  EXPECT_EQ(c.Row(), 4);
}

TEST(MenuScreen, ColourRedrawReplacesTheSampleAndClearsTheInputRows) {
  MemoryConsole c;
  BulletinSettings s = Defaults();
  DrawMenuScreen(c, s);
  DrawPaletteRow(c);
  c.GoTo(1, 15);
  c.Write("Enter new file ranking color: 14");
  s.setColor(ColorField::kFileRanking, "14");
  RedrawAfter(c, s, 'O');
  EXPECT_EQ(c.Model().RowText(9).substr(66, 3), "14 ");
  EXPECT_EQ(Foregrounds(c.Model(), 67, 9, 2), "EE");
  EXPECT_EQ(Trimmed(c.Model(), 15), "");
  EXPECT_EQ(Trimmed(c.Model(), 16), "");
  EXPECT_EQ(Trimmed(c.Model(), 8).substr(39), "<N> File Downloads Color : 13");
}

}  // namespace
