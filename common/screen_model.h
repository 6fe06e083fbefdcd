// What a PC text screen holds: cells of a CP437 character with foreground and
// background, the cursor and the current colours. Positions are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

struct ScreenModel {
  explicit ScreenModel(int columns = 80, int rows = 25);

  int columns, rows;
  std::vector<Cell> cells;
  int col = 1, row = 1;
  int fg = 7, bg = 0;
  bool cursorVisible = true;

  Cell& At(int column, int r) { return cells[(r - 1) * columns + (column - 1)]; }
  const Cell& At(int column, int r) const { return cells[(r - 1) * columns + (column - 1)]; }

  // One byte as the console writes it. Returns true when a character was
  // shown in the last column, so the cursor went on to the next row.
  bool Put(uint8_t ch);
  void PutText(std::string_view text);  // each byte as Put takes it
  void LineFeed();  // one row down, scrolling at the bottom
  void Clear();
  void ClearToEndOfLine();
  bool GoTo(int column, int r);  // false when outside the screen
  void Scroll();
  // A new size: the cells that still fit stay, new ones are blank in the
  // current colours, the cursor moves in where it would fall outside.
  void Resize(int newColumns, int newRows);

  // A row's characters (CP437), trailing blanks kept.
  std::string RowText(int r) const;
};

// A row's characters without its trailing blanks.
std::string Trimmed(const ScreenModel& m, int row);
