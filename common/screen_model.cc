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
  at(col, row) = Cell{ch, static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
  if (col < columns) {
    ++col;
    return false;
  }
  col = 1;
  LineFeed();
  return true;
}

void ScreenModel::Clear() {
  std::fill(cells.begin(), cells.end(), Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
  col = row = 1;
}

void ScreenModel::ClearToEndOfLine() {
  for (int c = col; c <= columns; ++c) at(c, row) = Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)};
}

bool ScreenModel::GoTo(int c, int r) {
  if (c < 1 || c > columns || r < 1 || r > rows) return false;
  col = c;
  row = r;
  return true;
}

std::string ScreenModel::RowText(int r) const {
  std::string s;
  for (int c = 1; c <= columns; ++c) s.push_back(static_cast<char>(at(c, r).ch));
  return s;
}

void ScreenModel::Resize(int newColumns, int newRows) {
  std::vector<Cell> resized(newColumns * newRows,
                            Cell{' ', static_cast<uint8_t>(fg), static_cast<uint8_t>(bg)});
  for (int r = 1; r <= rows && r <= newRows; ++r)
    for (int c = 1; c <= columns && c <= newColumns; ++c)
      resized[(r - 1) * newColumns + (c - 1)] = at(c, r);
  cells = std::move(resized);
  columns = newColumns;
  rows = newRows;
  if (col > columns) col = columns;
  if (row > rows) row = rows;
}
