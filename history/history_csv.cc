#include "history/history_csv.h"

#include <charconv>

#include "common/cp437.h"
#include "history/history_date.h"
#include "history/history_fold.h"

namespace {
void AppendNumber(std::string& out, int64_t v) {
  char buf[24];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
}  // namespace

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

void AppendCsvRow(std::string& out, uint64_t index, const HistoryRecord& record) {
  AppendNumber(out, static_cast<int64_t>(index));
  out += ',';
  std::string stored = record.date();
  AppendCsvField(out, Cp437ToUtf8(stored));
  out += ',';
  if (std::optional<int> day = ParseHistoryDate(stored)) out += IsoDate(*day);
  Counters c;
  AddRecord(record, c);
  for (int f = 0; f < kCounterFieldCount; ++f) {
    out += ',';
    AppendNumber(out, CounterValue(c, f));
  }
  out += "\r\n";
}
