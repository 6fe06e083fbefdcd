// The records as CSV (RFC 4180): a header, then one row per record in file
// order, each line ended with CR LF, handed on a row at a time so that no
// board's CSV is ever held whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "history/history_board.h"

std::string CsvHeader();

// The most bytes one row takes: the index, the stored date as UTF-8 quoted,
// the date, fifteen 32-bit counters, the commas and CR LF.
inline constexpr size_t kMaxCsvRow = 512;
// Writes one row at out, which has room for kMaxCsvRow bytes, and returns
// its end. The stored date is given as UTF-8, the date as YYYY-MM-DD or
// empty when it does not parse.
char* PutCsvRow(char* out, const FoldedRecord& record);
inline void AppendCsvRow(std::string& out, const FoldedRecord& record) {
  char row[kMaxCsvRow];
  out.append(row, PutCsvRow(row, record));
}
// The counters of a row, each with the comma before it, and the line's end.
char* PutCsvCounters(char* out, const RecordFields& counters);
// text quoted when it holds a comma, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view text);
