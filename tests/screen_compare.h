// A program's screen in tmux against the same run on the in-memory screen.
#pragma once

#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/memory_console.h"
#include "common/screen_model.h"
#include "tests/tmux_harness.h"

// The pane's cells as PC colours, 1-based as the editor counts.
struct Cells {
  explicit Cells(std::vector<std::vector<ScreenCell>> grid) : rows(std::move(grid)) {}
  const ScreenCell& at(int column, int row) const { return rows[row - 1][column - 1]; }
  std::string Foregrounds(int column, int row, int n) const {
    std::string s;
    for (int c = column; c < column + n; ++c) s.push_back("0123456789ABCDEF"[at(c, row).fg & 15]);
    return s;
  }
  std::vector<std::vector<ScreenCell>> rows;
};

// The in-memory screen stops where its keys end, without the break key's ^C.
struct OutOfKeys {};
class ScriptedConsole : public MemoryConsole {
 protected:
  int DoReadKey() override {
    if (keys.empty()) throw OutOfKeys{};
    return MemoryConsole::DoReadKey();
  }
};

// The cells where tmux and the model differ; a blank shows no foreground.
inline std::string Differences(const ScreenModel& m, const Cells& screen) {
  std::string out;
  for (int r = 1; r <= m.rows; ++r)
    for (int c = 1; c <= m.columns; ++c) {
      const Cell& want = m.at(c, r);
      const ScreenCell& got = screen.at(c, r);
      bool same = got.glyph == Cp437Glyph(want.ch) &&
                  (!got.held || ((want.ch == ' ' || got.fg == want.fg) && got.bg == want.bg));
      if (!same)
        out += std::to_string(r) + "," + std::to_string(c) + ": model " + std::to_string(want.ch) +
               " " + std::to_string(want.fg) + "/" + std::to_string(want.bg) + ", tmux '" +
               got.glyph + "' " + std::to_string(got.fg) + "/" + std::to_string(got.bg) + "\n";
    }
  return out;
}
