// vornedal-history's reading: a HISTORY.DAT of any bytes folded by day, and
// every stored date through the date parser, on a memory disk.
#include <cstring>

#include "common/counted_string.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "history/history_board.h"
#include "history/history_csv.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

void FuzzHistoryDays(const uint8_t* data, size_t size) {
  MemoryDisk disk;
  disk.Put("HISTORY.DAT", FuzzBytes(data, size));
  MemoryConsole console;
  size_t whole = size / kHistoryRecordSize;
  HistoryRecord last;
  if (whole) std::memcpy(last.bytes.data(), data + (whole - 1) * kHistoryRecordSize, kHistoryRecordSize);
  HistoryRecord today;
  static HistoryFold fold;
  uint64_t visited = 0;
  std::string row;
  int status = RunProgram(
      console,
      [&] {
        ReadHistoryFile(console, disk, "", today, &fold, [&](const FoldedRecord& r) {
          FuzzCheck(r.index == visited++, "records visited out of order");
          FuzzCheck(r.day == ParseHistoryDate(Get(r.bytes, history_field::kDate)), "a date parsed from another");
          row.clear();
          AppendCsvRow(row, r);
          FuzzCheck(row.size() >= 2 && row.substr(row.size() - 2) == "\r\n", "a CSV row unended");
        });
      },
      FuzzSink());
  if (size % kHistoryRecordSize) {
    FuzzCheck(status == 100, "a HISTORY.DAT cut inside a record not ended with 100");
    return;
  }
  FuzzCheck(status == 0, "a whole HISTORY.DAT not folded");
  FuzzCheck(today.bytes == last.bytes, "today is not the last record");
  FuzzCheck(fold.records == whole && visited == whole, "not every record counted");

  // The same sums, taken here by hand.
  int64_t calls = 0, undatedCalls = 0, inWindow = 0;
  uint64_t undated = 0;
  for (size_t at = 0; at < size; at += kHistoryRecordSize) {
    const uint8_t* rec = data + at;
    int64_t c = ReadU16(rec + kHistoryCounters[kCalls].word.offset);
    calls += c;
    size_t length = std::min<size_t>(rec[history_field::kDate.offset], history_field::kDate.capacity);
    std::string stored(reinterpret_cast<const char*>(rec + history_field::kDate.offset + 1), length);
    std::optional<int> day = ParseHistoryDate(stored);
    if (!day) {
      ++undated, undatedCalls += c;
      continue;
    }
    FuzzCheck(*day >= 0 && *day < kDayCount, "a date outside the hundred years");
    // The parser and the writer of dates agree: an 8-character date is the
    // one Telegard writes for its day, a 10-character one has its year whole.
    CivilDate d = DateOfDay(*day);
    FuzzCheck(DayOfDate(d) == *day, "a day that does not round-trip");
    if (length == 8) FuzzCheck(ShortDate(*day) == stored, "MM/DD/YY not read as written");
    if (length == 10)
      FuzzCheck(std::stoi(stored.substr(6)) == d.year, "MM/DD/YYYY read with another year");
    if (fold.today && *day <= *fold.today && *day > *fold.today - kWindowDays) inWindow += c;
  }
  FuzzCheck(fold.totals.calls() == calls, "the calls total is not the sum of the records");
  FuzzCheck(fold.undated == undated, "undated records miscounted");
  int64_t months = 0, days = 0;
  for (const Counters& m : fold.months) months += m.calls();
  for (const Counters& d : fold.days) days += d.calls();
  FuzzCheck(months + undatedCalls == calls, "a dated record missing from its month");
  FuzzCheck(days == inWindow, "the days ending today hold other records");
  FuzzCheck(fold.today.has_value() == (whole && ParseHistoryDate(last.date())),
            "today is not the last record's date");
  BusiestTimes b = FindBusiest(fold);
  FuzzCheck(b.day.calls <= b.week.calls && b.day.calls <= b.month.calls,
            "a day busier than its week or month");
}

std::vector<std::string> HistoryDaysSeeds() {
  std::string days = telegard::HistoryFile({
      {.date = "07/31/96", .speedCounts = {1, 0, 9, 2}, .calls = 12},
      {.date = "02/29/2000", .calls = 65535, .uploadKB = -5},
      {.date = "12/31/79", .calls = 3},
      {.date = "13/01/96", .calls = 4},
      {.date = "", .calls = 1},
      {.date = "07/30/96", .calls = 7, .downloadKB = 2147483647},
  });
  return {days, days + "x", telegard::HistoryDayBytes({.date = "01/01/80", .calls = 1}), ""};
}
