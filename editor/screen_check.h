// Reading the in-memory screen in the editor's tests.
#pragma once

#include <string>

#include "common/screen_model.h"

// A row's text without its trailing blanks.
inline std::string Trimmed(const ScreenModel& m, int row) {
  std::string s = m.RowText(row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The foreground of each cell from column to column + n - 1, as hex digits:
// "119" for three cells in colours 1, 1 and 9.
inline std::string Foregrounds(const ScreenModel& m, int column, int row, int n) {
  std::string s;
  for (int c = column; c < column + n; ++c) s.push_back("0123456789ABCDEF"[m.at(c, row).fg & 15]);
  return s;
}
