#include "history/history_csv.h"

#include <algorithm>
#include <charconv>

#include "common/cp437.h"
#include "history/history_date.h"
#include "history/history_fold.h"

std::string CsvHeader() {
  std::string h = "index,stored_date,date";
  for (const char* name : kCounterNames) h += std::string(",") + name;
  return h + "\r\n";
}

void AppendCsvField(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvRow(std::string& out, const FoldedRecord& r) {
  // Formatted into one buffer and appended once: this runs for every record.
  char row[24 * (kCounterFieldCount + 1) + 4];
  char* at = std::to_chars(row, row + 24, r.index).ptr;
  *at++ = ',';
  out.append(row, at);
  bool plain = std::all_of(r.storedDate.begin(), r.storedDate.end(),
                           [](char c) { return c >= 32 && c < 127; });
  AppendCsvField(out, plain ? std::string(r.storedDate) : Cp437ToUtf8(r.storedDate));
  out += ',';
  out += r.isoDate;
  at = row;
  for (int64_t v : CounterValues(r.counts)) {
    *at++ = ',';
    at = std::to_chars(at, at + 22, v).ptr;
  }
  *at++ = '\r', *at++ = '\n';
  out.append(row, at);
}
