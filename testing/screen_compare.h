// A program's screen in tmux against the same run on the in-memory screen:
// the pane's cells with their colours, and their differences from a
// console's model.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/memory_console.h"
#include "common/screen_model.h"

// A cell as tmux holds it, its colours as PC numbers; the terminal's default
// colours count as 7 on 0, as the console assumes at start, and an extended
// colour outside the sixteen as -1.
struct ScreenCell {
  std::string glyph = " ";  // UTF-8
  int fg = 7, bg = 0;
  bool defaultFg = true, defaultBg = true;  // the terminal's own, not set by the program
  bool held = false;  // false past the cells tmux reports (cleared cells keep no colour there)
};

// The cells of capture-pane -p -e output, rows by columns; tmux carries the
// colours over from one row to the next.
inline std::vector<std::vector<ScreenCell>> ParseCells(const std::string& capture, int cols,
                                                       int rows) {
  // The ANSI colour order (red first) as PC colour numbers (blue first).
  static constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  std::vector<std::vector<ScreenCell>> grid(rows, std::vector<ScreenCell>(cols));
  int fg = 7, bg = 0, r = 0, c = 0;
  bool defaultFg = true, defaultBg = true;
  for (size_t i = 0; i < capture.size() && r < rows;) {
    unsigned char ch = capture[i];
    if (ch == '\n') {
      ++r;
      c = 0;
      ++i;
    } else if (ch == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find('m', i);
      std::vector<int> p;
      std::istringstream in(capture.substr(i + 2, end - i - 2));
      for (std::string n; std::getline(in, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
      if (p.empty()) p.push_back(0);
      for (size_t k = 0; k < p.size(); ++k) {
        int v = p[k];
        if (v == 0) fg = 7, bg = 0, defaultFg = defaultBg = true;
        else if (v == 39) fg = 7, defaultFg = true;
        else if (v == 49) bg = 0, defaultBg = true;
        else if (v >= 30 && v <= 37) fg = kAnsiToPc[v - 30], defaultFg = false;
        else if (v >= 90 && v <= 97) fg = 8 + kAnsiToPc[v - 90], defaultFg = false;
        else if (v >= 40 && v <= 47) bg = kAnsiToPc[v - 40], defaultBg = false;
        else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
          int n = p[k + 2];
          (v == 38 ? fg : bg) = n < 8 ? kAnsiToPc[n] : n < 16 ? 8 + kAnsiToPc[n - 8] : -1;
          (v == 38 ? defaultFg : defaultBg) = false;
          k += 2;
        }
      }
      i = end == std::string::npos ? capture.size() : end + 1;
    } else {
      size_t len = ch < 0x80 ? 1 : ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : 2;
      if (c < cols) grid[r][c] = ScreenCell{capture.substr(i, len), fg, bg, defaultFg, defaultBg, true};
      ++c;
      i += len;
    }
  }
  return grid;
}

// The cells where tmux and the model differ, as "row,column: ..." lines,
// leaving out skipRow (1-based; 0 for none). A blank shows no foreground;
// past what tmux reports only the character counts.
inline std::string Differences(const ScreenModel& m,
                               const std::vector<std::vector<ScreenCell>>& screen,
                               int skipRow = 0) {
  std::ostringstream out;
  for (int r = 1; r <= m.rows; ++r) {
    if (r == skipRow) continue;
    for (int c = 1; c <= m.columns; ++c) {
      const Cell& want = m.At(c, r);
      const ScreenCell& got = screen[r - 1][c - 1];
      bool blank = want.ch == ' ' || want.ch == 0;
      bool same = got.glyph == Cp437Glyph(want.ch) &&
                  (!got.held || ((blank || got.fg == want.fg) && got.bg == want.bg));
      if (!same)
        out << r << "," << c << ": model " << int(want.ch) << " " << int(want.fg) << "/"
            << int(want.bg) << ", tmux '" << got.glyph << "' " << got.fg << "/" << got.bg << "\n";
    }
  }
  return out.str();
}

// The pane's cells as PC colours, 1-based as the editor counts.
struct Cells {
  explicit Cells(std::vector<std::vector<ScreenCell>> grid) : rows(std::move(grid)) {}
  const ScreenCell& At(int column, int row) const { return rows[row - 1][column - 1]; }
  std::string Foregrounds(int column, int row, int n) const {
    std::string s;
    for (int c = column; c < column + n; ++c) s.push_back("0123456789ABCDEF"[At(c, row).fg & 15]);
    return s;
  }
  std::vector<std::vector<ScreenCell>> rows;
};

// The in-memory screen stops where its keys end, without the break key's ^C.
struct OutOfKeys {};
class ScriptedConsole : public MemoryConsole {
 public:
  using MemoryConsole::MemoryConsole;

 protected:
  int DoReadKey() override {
    if (keys.empty()) throw OutOfKeys{};
    return MemoryConsole::DoReadKey();
  }
};
