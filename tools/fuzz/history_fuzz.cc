// LoadHistory over a HISTORY.DAT of any length.
#include <cstring>

#include "board/history.h"
#include "common/counted_string.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

void FuzzHistory(const uint8_t* data, size_t size) {
  HistoryRecord today;
  HistoryTotals totals;
  SpeedBuckets speeds;
  int status = RunOnFile("HISTORY.DAT", data, size, [&](Console& console, DiskInterface& disk) {
    LoadHistory(console, disk, "", today, totals, speeds);
  });
  if (size % kHistoryRecordSize) {
    FuzzCheck(status == 100, "a HISTORY.DAT cut inside a record not ended with 100");
    return;
  }
  FuzzCheck(status == 0, "a whole HISTORY.DAT not loaded");
  // One total counted here on its own, and today as the last record.
  uint32_t calls = 0;
  for (size_t at = 0; at < size; at += kHistoryRecordSize)
    calls += ReadU16(data + at + kHistoryCounters[kCalls].word.offset);
  FuzzCheck(static_cast<uint32_t>(totals.counts[kCalls]) == calls,
            "the calls total is not the sum of the days");
  HistoryRecord last;
  if (size) std::memcpy(last.bytes.data(), data + size - kHistoryRecordSize, kHistoryRecordSize);
  FuzzCheck(today.bytes == last.bytes, "today is not the last record");
  FuzzCheck(today.date().size() <= history_field::kDate.capacity, "a date longer than its field");
  uint16_t sum = 0;
  for (uint16_t g : speeds.groups) sum = static_cast<uint16_t>(sum + g);
  FuzzCheck(speeds.speedTotal == sum,
            "speed total out of step");
}

std::vector<std::string> HistorySeeds() {
  HistoryDay a{
      .date = "07/31/96", .speedCounts = {1, 0, 9, 2}, .minutesActive = 300, .calls = 12};
  HistoryDay b{.date = "08/01/96",
                         .speedCounts = {0, 1, 0, 0, 0, 0, 3},
                         .calls = 65535,
                         .uploadKB = -5,
                         .downloadKB = 2147483647};
  std::string two = telegard::HistoryFile({a, b});
  return {two, two + "x", telegard::HistoryDayBytes(b), ""};
}
