#include "history/history_csv.h"

#include <charconv>
#include <cstring>

#include "common/cp437.h"
#include "history/history_date.h"
#include "history/history_fold.h"

namespace {

// Printable ASCII that needs no quotes: as it is stored.
bool PlainField(std::string_view text) {
  for (char c : text)
    if (c < 32 || c >= 127 || c == ',' || c == '"') return false;
  return true;
}

}  // namespace

std::string CsvHeader() {
  std::string h = "index,stored_date,date";
  for (std::string_view name : kCounterNames) h += "," + std::string(name);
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

namespace {

// The row's two dates, each with the comma before it.
char* PutCsvDates(char* at, const FoldedRecord& r) {
  *at++ = ',';
  if (PlainField(r.storedDate)) {
    std::memcpy(at, r.storedDate.data(), r.storedDate.size());
    at += r.storedDate.size();
  } else {
    std::string field;
    AppendCsvField(field, Cp437ToUtf8(r.storedDate));
    std::memcpy(at, field.data(), field.size());
    at += field.size();
  }
  *at++ = ',';
  std::memcpy(at, r.isoDate.data(), r.isoDate.size());
  return at + r.isoDate.size();
}

}  // namespace

char* PutCsvCounters(char* at, const RecordFields& c) {
  for (int32_t v : c) {
    *at++ = ',';
    at = std::to_chars(at, at + 11, v).ptr;
  }
  *at++ = '\r', *at++ = '\n';
  return at;
}

char* PutCsvRow(char* at, const FoldedRecord& r) {
  at = std::to_chars(at, at + 20, r.index).ptr;
  return PutCsvCounters(PutCsvDates(at, r), r.fields);
}
