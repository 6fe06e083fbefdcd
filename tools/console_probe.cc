// console_probe MODE FILE: drives the console in a real terminal for the
// end-to-end tests.
//   screen  writes a fixed screen, dumps the model to FILE, then waits for a
//           key and ends with status 0;
//   keys    writes its process id to FILE, then shows the code of every key
//           read, a row per Enter, until "q".
// A dump holds "columns rows column row visible", then one line per row of
// cells as hex digits: character (2), foreground (1), background (1).
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/console.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/terminal_console.h"

namespace {

void DumpModel(const ScreenModel& m, const std::string& path) {
  std::ofstream out(path + ".tmp");
  out << m.columns << ' ' << m.rows << ' ' << m.col << ' ' << m.row << ' ' << m.cursorVisible
      << '\n';
  char hex[8];
  for (int r = 1; r <= m.rows; ++r) {
    for (int c = 1; c <= m.columns; ++c) {
      const Cell& cell = m.At(c, r);
      std::snprintf(hex, sizeof hex, "%02x%x%x", cell.ch, cell.fg, cell.bg);
      out << hex;
    }
    out << '\n';
  }
  out.close();
  std::rename((path + ".tmp").c_str(), path.c_str());
}

void Screen(Console& c, const std::string& dump) {
  c.Write("plain, in the terminal's own colours");
  c.EndLine();
  c.SetForeground(9);
  c.Write("blue ");
  c.SetForeground(14);
  c.SetBackground(4);
  c.Write("yellow on red");
  c.SetBackground(0);
  c.SetForeground(7);
  c.EndLine();
  c.Write("\xC9\xCD\xBB \xB3\x82\xB3 \x01\x7F\xFE");  // box, accent, glyphs of controls
  c.EndLine();
  c.Write(std::string(80, '='));  // exactly 80: the line end leaves an empty row
  c.EndLine();
  c.Write("after the long line\r\n");
  c.Write("0123456789");
  c.GoTo(5, c.Row());
  c.ClearToEndOfLine();
  c.GoTo(81, 1);
  c.GoTo(1, 0);
  c.Write("ab\b\bX");
  c.EndLine();
  c.SetBackground(2);
  c.ClearToEndOfLine();
  c.GoTo(80, 24);
  c.Write("Y");  // last column, not the last row: on to row 25
  c.SetBackground(1);
  c.GoTo(80, 25);
  c.Write("Z");  // last cell: the screen scrolls, the new row in blue
  c.SetForeground(15);
  c.Write("bottom");
  c.HideCursor();
  c.Pause(0);
  DumpModel(c.Model(), dump);
  c.ReadKey();
}

void Keys(Console& c, const std::string& pidFile) {
  std::ofstream(pidFile + ".tmp") << getpid() << '\n';
  std::rename((pidFile + ".tmp").c_str(), pidFile.c_str());
  c.SetForeground(14);
  c.SetBackground(1);
  c.HideCursor();
  c.Write("> ");
  for (;;) {
    int k = c.ReadKey();
    if (k == 'q') return;
    if (k == 13) {
      c.EndLine();
      c.Write("> ");
    } else {
      c.Write(std::to_string(k) + " ");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_probe screen|keys FILE\n");
    return 2;
  }
  InstallSignalHandlers();
  std::unique_ptr<Console> console = OpenTerminalConsole();
  if (!console) {
    std::fprintf(stderr, "console_probe: no terminal\n");
    return 2;
  }
  std::string mode = argv[1], file = argv[2];
  return RunProgram(
      *console,
      [&] {
        console->MakeReady();
        if (mode == "screen")
          Screen(*console, file);
        else
          Keys(*console, file);
      },
      stdout);
}
