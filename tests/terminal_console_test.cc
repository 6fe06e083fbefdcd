// The real terminal under tmux at 80 by 25, driven by console_probe: what
// tmux shows equals the console's model, keys arrive as PC codes, and every
// way out gives the terminal back.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include "common/cp437.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/screen_model.h"
#include "generator/generator_run.h"
#include "testing/tmux_session.h"

namespace {

const std::string kProbe = VORNEDAL_CONSOLE_PROBE_BIN;

// Reads a dump written by console_probe screen.
bool ReadDump(const std::string& path, ScreenModel* m) {
  std::ifstream in(path);
  int cols, rows;
  if (!(in >> cols >> rows)) return false;
  *m = ScreenModel(cols, rows);
  in >> m->col >> m->row >> m->cursorVisible;
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    in >> line;
    for (int c = 1; c <= cols; ++c) {
      Cell& cell = m->At(c, r);
      cell.ch = std::stoi(line.substr((c - 1) * 4, 2), nullptr, 16);
      cell.fg = std::stoi(line.substr((c - 1) * 4 + 2, 1), nullptr, 16);
      cell.bg = std::stoi(line.substr((c - 1) * 4 + 3, 1), nullptr, 16);
    }
  }
  return true;
}

TEST(TerminalConsole, ScreenEqualsModel) {
  TestDir dir;
  TmuxSession tmux(kProbe + " screen " + ShellQuote(dir / "model"), dir.Path());
  ScreenModel model;
  ASSERT_TRUE(tmux.WaitFor([&] { return ReadDump(dir / "model", &model); }));
  tmux.WaitFor([&] { return Differences(model, tmux.Cells()).empty(); });
  EXPECT_EQ(Differences(model, tmux.Cells()), "");
  CursorState cursor = tmux.Cursor();
  EXPECT_EQ(cursor.x + 1, model.col);
  EXPECT_EQ(cursor.y + 1, model.row);
  EXPECT_EQ(cursor.visible, model.cursorVisible);
  EXPECT_FALSE(model.cursorVisible);

  // The model itself, where the PC differs from a VT terminal.
  std::vector<std::string> rows = tmux.Rows();
  auto line = std::find(rows.begin(), rows.end(), std::string(80, '='));
  ASSERT_NE(line, rows.end());
  ASSERT_LT(line + 2, rows.end());
  EXPECT_EQ(line[1], "");  // the line end after 80 columns leaves an empty row
  EXPECT_EQ(line[2], "after the long line");
  EXPECT_EQ(model.RowText(23).substr(79), "Y");
  EXPECT_EQ(model.RowText(24).substr(79), "Z");  // the write in the last cell scrolled
  EXPECT_EQ(model.RowText(25).substr(0, 6), "bottom");

  tmux.SendBytes("q");
  EXPECT_EQ(tmux.WaitExit(), 0);
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// vornedal in tmux against the same run on the in-memory screen.
TEST(TerminalConsole, FullRunEqualsTheModel) {
  TestDir dir;
  std::string board = dir / "board";
  ASSERT_EQ(ShellOutput(MAKE_DEMO_BOARD_BIN " " + ShellQuote(board) + " >/dev/null; echo $?"), "0\n");
  TmuxSession tmux(VORNEDAL_BIN, board);
  ASSERT_EQ(tmux.WaitExit(), 0);

  // The board on the memory disk, as the run in tmux found it.
  MemoryDisk disk;
  for (const auto& e : std::filesystem::recursive_directory_iterator(board)) {
    std::string rel = std::filesystem::relative(e.path(), board).string();
    if (e.is_directory()) disk.AddFolder(rel);
    if (e.is_regular_file() && rel.find("VORNEDAL.MSG") == std::string::npos) {
      std::ifstream in(e.path(), std::ios::binary);
      disk.Put(rel, std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  MemoryConsole memory;
  auto records = std::make_unique<GeneratorRecords>();
  RunGenerator(memory, disk, *records);
  const ScreenModel& model = memory.Model();

  // The wrapper's marker stands on the cursor's row, after the program.
  EXPECT_EQ(Differences(model, tmux.Cells(), model.row), "");
  EXPECT_EQ(tmux.Row(model.row - 1), "END");
  EXPECT_EQ(model.RowText(model.row), std::string(80, ' '));
  EXPECT_EQ(tmux.Cursor().y + 1, model.row);
  EXPECT_TRUE(model.cursorVisible);
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.LineSettingsRestored());
}

// console_probe keys in tmux, once it shows its prompt.
struct KeyProbe {
  TestDir dir;
  TmuxSession tmux{kProbe + " keys " + ShellQuote(dir / "pid"), dir.Path()};
  KeyProbe() { EXPECT_TRUE(tmux.WaitForText(">")); }
  std::string CursorRow() { return tmux.Row(tmux.Cursor().y); }
  int Pid() {
    int pid = 0;
    std::ifstream(dir / "pid") >> pid;
    return pid;
  }
};

TEST(TerminalConsole, KeysArriveAsPcCodes) {
  struct Case {
    const char* name;
    std::string bytes;  // raw, or a tmux key name after "key:"
    std::string codes;
  } cases[] = {
      {"Up (CSI)", "\x1b[A", "0 72"},
      {"Up (SS3)", "\x1bOA", "0 72"},
      {"F1", "\x1bOP", "0 59"},
      {"Delete", "\x1b[3~", "0 83"},
      {"Backspace as 127", "\x7f", "8"},
      {"lone Escape", "\x1b", "27"},
      {"Alt-Q", "\x1bq", "0 16"},
      {"Alt-X", "\x1bX", "0 45"},
      {"Alt-Q from tmux", "key:M-q", "0 16"},
      {"Alt-5 from tmux", "key:M-5", "0 124"},
      {"Ctrl-J", "\n", "10"},
      {"Ctrl-J from tmux", "key:C-j", "10"},
      {"e acute in UTF-8", "\xc3\xa9", "130"},
      {"a box character", "\xe2\x95\x94", "201"},
      {"a character CP437 lacks", "\xe2\x82\xac", ""},
  };
  KeyProbe probe;
  for (const Case& c : cases) {
    if (c.bytes.rfind("key:", 0) == 0)
      probe.tmux.SendKeys(c.bytes.substr(4));
    else
      probe.tmux.SendBytes(c.bytes);
    // The keys first, then a "!" that cannot come with them: the keys end there.
    if (!c.codes.empty()) {
      EXPECT_TRUE(probe.tmux.WaitFor([&] { return probe.CursorRow() == "> " + c.codes; }))
          << c.name;
    }
    probe.tmux.SendBytes("!");
    std::string want = "> " + (c.codes.empty() ? "" : c.codes + " ") + "33";
    EXPECT_TRUE(probe.tmux.WaitFor([&] { return probe.CursorRow() == want; })) << c.name;
    probe.tmux.SendBytes("\r");
    probe.tmux.WaitFor([&] { return probe.CursorRow() == ">"; });
  }
  probe.tmux.SendBytes("q");
  EXPECT_EQ(probe.tmux.WaitExit(), 0);
}

TEST(TerminalConsole, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* name;
    int signal;  // 0: Ctrl-C typed
    int status;
  } cases[] = {
      {"Ctrl-C", 0, 255},
      {"SIGTERM", SIGTERM, 128 + SIGTERM},
      {"SIGHUP", SIGHUP, 128 + SIGHUP},
      {"a crash", SIGSEGV, 128 + SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyProbe probe;
    probe.tmux.SendBytes("a");
    ASSERT_TRUE(probe.tmux.WaitForText("> 97"));
    if (c.signal) {
      kill(probe.Pid(), c.signal);
    } else {
      probe.tmux.SendKeys("C-c");
    }
    EXPECT_EQ(probe.tmux.WaitExit(), c.status);
    if (!c.signal) {
      EXPECT_TRUE(probe.tmux.WaitForText("> 97 ^C"));
    }
    EXPECT_TRUE(probe.tmux.LineSettingsRestored());
    EXPECT_TRUE(probe.tmux.Cursor().visible);
    EXPECT_TRUE(probe.tmux.MarkerInDefaultColors());
  }
}

}  // namespace
