// The records as CSV (RFC 4180): a header, then one row per record in file
// order, each line ended with CR LF, handed on in pieces of a fixed size so
// that no board's CSV is ever held whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/disk_interface.h"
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
// The parts of a row: its two dates with the comma before each (at most
// kMaxCsvDates bytes), and its counters with theirs and the line's end.
inline constexpr size_t kMaxCsvDates = 96;
char* PutCsvDates(char* out, const FoldedRecord& record);
char* PutCsvCounters(char* out, const RecordFields& counters);
// text quoted when it holds a comma, a quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view text);

// The CSV on its way out: the header, then rows gathered into a piece of
// kCsvPiece bytes that goes to put whenever the next row might not fit.
// Add and Finish return 0 or the code put failed with.
inline constexpr size_t kCsvPiece = 16 * 1024;
struct CsvStream {
  explicit CsvStream(const DiskInterface::ContentSink& put);
  int Add(const FoldedRecord& record);
  int Flush();
  int Finish() { return Flush(); }

  const DiskInterface::ContentSink& put;
  std::array<char, kCsvPiece> piece;
  size_t used = 0;
  // The dates part of the row before: a day's records mostly come together.
  std::array<char, kMaxCsvDates> dates{};
  size_t datesLength = 0;
  // The index the next row most likely has, in decimal: counted up, which
  // costs less than writing it anew.
  uint64_t nextIndex = 0;
  std::array<char, 24> index{'0'};
  size_t indexLength = 1;
};
