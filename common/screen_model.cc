#include "common/screen_model.h"

#include <algorithm>
#include <utility>

ScreenModel::ScreenModel(int c, int r) : columns(c), rows(r), cells(c * r) {}

void ScreenModel::Scroll() {
  cells.erase(cells.begin(), cells.begin() + columns);
  cells.insert(cells.end(), columns, Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
}

void ScreenModel::LineFeed() {
  if (row < rows)
    ++row;
  else
    Scroll();
}

bool ScreenModel::Put(uint8_t ch) {
  switch (ch) {
    case 13: col = 1; return false;
    case 10: LineFeed(); return false;
    case 8:
      if (col > 1) --col;
      return false;
    case 7: return false;
  }
  At(col, row) = Cell{ch, static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
  if (col < columns) {
    ++col;
    return false;
  }
  col = 1;
  LineFeed();
  return true;
}

void ScreenModel::PutText(std::string_view text) {
  const uint8_t f = static_cast<uint8_t>(fg), b = static_cast<uint8_t>(bg);
  size_t i = 0;
  while (i < text.size()) {
    // Shown characters that stay on this row go straight into its cells;
    // the last column and the control bytes take Put's way.
    Cell* line = cells.data() + static_cast<size_t>(row - 1) * columns;
    for (; i < text.size() && col < columns; ++i, ++col) {
      uint8_t ch = static_cast<uint8_t>(text[i]);
      if (ch == 13 || ch == 10 || ch == 8 || ch == 7) break;
      line[col - 1] = Cell{ch, f, b};
    }
    if (i < text.size()) Put(static_cast<uint8_t>(text[i++]));
  }
}

void ScreenModel::Clear() {
  // One row cell by cell, then copies of what is done: a three-byte cell
  // fills slowly one at a time.
  const Cell blank{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
  size_t done = std::min(cells.size(), static_cast<size_t>(columns));
  std::fill_n(cells.begin(), done, blank);
  while (done < cells.size()) {
    size_t n = std::min(done, cells.size() - done);
    std::copy_n(cells.begin(), n, cells.begin() + done);
    done += n;
  }
  col = row = 1;
}

void ScreenModel::ClearToEndOfLine() {
  std::fill_n(&At(col, row), columns - col + 1,
              Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
}

bool ScreenModel::GoTo(int c, int r) {
  if (c < 1 || c > columns || r < 1 || r > rows) return false;
  col = c;
  row = r;
  return true;
}

std::string ScreenModel::RowText(int r) const {
  std::string s;
  for (int c = 1; c <= columns; ++c) s.push_back(static_cast<char>(At(c, r).ch));
  return s;
}

std::string Trimmed(const ScreenModel& m, int row) {
  std::string s = m.RowText(row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

void ScreenModel::Resize(int newColumns, int newRows) {
  std::vector<Cell> resized(newColumns * newRows,
                            Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
  for (int r = 1; r <= rows && r <= newRows; ++r)
    for (int c = 1; c <= columns && c <= newColumns; ++c)
      resized[(r - 1) * newColumns + (c - 1)] = At(c, r);
  cells = std::move(resized);
  columns = newColumns;
  rows = newRows;
  if (col > columns) col = columns;
  if (row > rows) row = rows;
}
