// The editor on a screen that changes size: drawn again whole at every kind
// of wait, and held back while the screen is too small.
#include "editor/screen_view.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "editor/editor_run.h"
#include "testing/editor_fixture.h"
#include "testing/screen_compare.h"

namespace {

class ScreenViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BulletinSettings s;
    SetDefaults(s);
    s.setColor(ColorField::kBorder, "14");
    file = std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
    disk.Put("VORNEDAL.CFG", file);
  }
  // The editor until console's keys run out.
  void Run(ScriptedConsole& console) {
    BulletinSettings settings;
    try {
      RunEditor(console, disk, settings);
      ADD_FAILURE() << "the editor ended before its keys";
    } catch (const OutOfKeys&) {
    } catch (const IoError& e) {
      FAIL() << RuntimeErrorLine(e);
    }
  }
  MemoryDisk disk;
  std::string file;
};

// The same keys with and without a resize after them leave the same
// characters, colours and cursor: the screen as it stood, though the resize scribbled
// over every cell.
TEST_F(ScreenViewTest, ResizeRedrawsTheScreenAsItStands) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"at the command row", ""},
      {"after commands", "g12\rbnew.msg\r"},
      {"in a line entry", "bnew.m"},
      {"in a line entry after Backspace", "cab\bxyz\b"},
      {"in a path entry", "ad:\\tg"},
      {"in a colour entry", "k1"},
      {"in a colour entry, no digit yet", "o"},
      {"after a reset", "e15\rp"},
  };
  for (const auto& k : cases) {
    ScriptedConsole plain, resized;
    plain.Type(k.keys);
    resized.Type(k.keys);
    resized.Resize(80, 25);
    Run(plain);
    Run(resized);
    const ScreenModel &want = plain.Model(), &got = resized.Model();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        Cell g = got.At(c, r), w = want.At(c, r);
        if (w.ch == ' ') g.fg = w.fg;  // a blank shows no foreground
        ASSERT_EQ(g, w) << k.what << " " << c << "," << r;
      }
    EXPECT_EQ(got.col, want.col) << k.what;
    EXPECT_EQ(got.row, want.row) << k.what;
    EXPECT_EQ(got.fg, want.fg) << k.what;
  }
}

// Typing goes on after the redraw as if nothing had happened.
TEST_F(ScreenViewTest, EntryGoesOnAfterAResize) {
  ScriptedConsole c;
  c.Type("bnew");
  c.Resize(100, 30);
  c.Type(".msg\r");
  c.Resize(80, 25);
  c.Type("q");
  BulletinSettings settings;
  RunEditor(c, disk, settings);
  EXPECT_EQ(Trimmed(c.Model(), 4).substr(0, 37), "<B> Output File        : NEW.MSG     ");
  EXPECT_EQ(disk.Content("VORNEDAL.CFG")->substr(77, 8), std::string("\x07NEW.MSG"));
}

TEST_F(ScreenViewTest, TooSmallScreenShowsItsSizeUntilItGrows) {
  const struct {
    int columns, rows;
    bool fits;
  } sizes[] = {{60, 20, false}, {79, 25, false}, {80, 15, false}, {80, 16, true}, {132, 50, true}};
  for (auto size : sizes) {
    ScriptedConsole c(size.columns, size.rows);
    Run(c);
    std::string row1 = Trimmed(c.Model(), 1);
    if (size.fits) {
      EXPECT_EQ(row1, kDefaultMenu[0]) << size.columns << "x" << size.rows;
    } else {
      EXPECT_EQ(row1, "Terminal is " + std::to_string(size.columns) + "x" +
                          std::to_string(size.rows) + "; VORNEDAL Config needs at least 80x16.");
      EXPECT_EQ(Trimmed(c.Model(), 2), "");
    }
  }
}

// Started small: keys do nothing until the screen is large enough; a shrink
// in the middle of an entry shows the line again, and the entry comes back.
TEST_F(ScreenViewTest, KeysWaitForRoom) {
  ScriptedConsole c(60, 20);
  c.Type("q\r\x1b");
  c.keys.push_back(0);
  c.keys.push_back(16);
  c.Resize(70, 30);  // still too narrow
  c.Type("q");
  c.Resize(80, 25);
  c.Type("bab");
  c.Resize(40, 10);
  c.Type("zz\r");
  c.Resize(80, 25);
  Run(c);
  EXPECT_EQ(Trimmed(c.Model(), 1), kDefaultMenu[0]);
  EXPECT_EQ(Trimmed(c.Model(), 13), "Command (A-Q): B");
  EXPECT_EQ(Trimmed(c.Model(), 15), "Enter new output file: ab");
  EXPECT_EQ(c.Column(), 26);
  EXPECT_EQ(c.Row(), 15);
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), file);
}

TEST_F(ScreenViewTest, BreakWhileTooSmallSavesNothing) {
  MemoryConsole c(60, 20);
  c.Type("pq");
  c.keys.push_back(3);
  BulletinSettings settings;
  try {
    RunEditor(c, disk, settings);
    ADD_FAILURE() << "no break";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 255);
  }
  EXPECT_EQ(Trimmed(c.Model(), 1), "Terminal is 60x20; VORNEDAL Config needs at least 80x16.^C");
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), file);
}

}  // namespace
