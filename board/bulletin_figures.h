// The figures of the statistics bulletin that grow with the board, and the
// columns its layout gives each: the generator writes them, the check
// foretells a row that a figure would push out of shape.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board/history.h"

// A wider figure is written whole (RightAligned), so these are the columns
// before a figure touches what stands before it.
inline constexpr size_t kTotalColumns = 8, kTodayColumns = 8, kTodayKBColumns = 7;
// The date stands in the 30-column footer, followed by 22 spaces whatever
// its length.
inline constexpr size_t kFooterWidth = 30, kDateSpaces = 22,
                        kDateColumns = kFooterWidth - kDateSpaces;

// A figure in its field of fixed columns, as the bulletin writes it: whole,
// so one that fills the field touches what stands before it (the row's
// label, or the total before today's figure) and a wider one moves the
// row's right border. The date has no padding: any other length than its
// field's moves the border.
struct BulletinFigure {
  std::string row;  // the row's label as shown ("Download KBytes"); "" for the date
  enum Column { kTotal, kToday, kDate } column;
  std::string text;  // as written, without the "k" of kilobytes
  size_t columns;
};

// Each counter's total and today's, in the order of the rows, then the date.
std::vector<BulletinFigure> BulletinFigures(const HistoryTotals& totals,
                                            const HistoryRecord& today);
