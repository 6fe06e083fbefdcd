// A program's screen in tmux against the same run on the in-memory screen.
#pragma once

#include <string>
#include <vector>

#include "common/memory_console.h"
#include "common/screen_model.h"
#include "tests/tmux_harness.h"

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
 protected:
  int DoReadKey() override {
    if (keys.empty()) throw OutOfKeys{};
    return MemoryConsole::DoReadKey();
  }
};
