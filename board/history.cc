#include "board/history.h"

#include <cstring>

#include "board/fatal_open_error.h"
#include "common/record_file.h"

namespace {

int32_t Add(int32_t sum, uint32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum) + value);
}

template <size_t... K>
void AddCounters(std::span<const uint8_t> day, HistoryTotals& t, std::index_sequence<K...>) {
  ((t.counts[K] = Add(t.counts[K], static_cast<uint32_t>(Get(day, kHistoryCounters[K].word)))), ...);
}

}  // namespace

std::string HistoryRecord::date() const { return Get(bytes, history_field::kDate); }
std::array<uint16_t, kSpeedCounters> HistoryRecord::speedCounts() const {
  return Get(bytes, history_field::kSpeedCounts);
}
int32_t HistoryRecord::Count(int counter) const {
  return Get(bytes, kHistoryCounters[counter].word);
}

void AddToTotals(const uint8_t* record, HistoryTotals& t) {
  AddCounters(std::span<const uint8_t>(record, kHistoryRecordSize), t,
              std::make_index_sequence<kCounterCount>());
}

void OpenHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 RecordFile& file) {
  if (file.Open(disk, dataPath + kHistoryFileName, kHistoryRecordSize, "LoadHistory") != 0)
    FatalOpenError(console, kHistoryFileName);
}

void ReadDays(RecordFile& file, HistoryRecord& today, const DaysVisitor& visit) {
  for (auto days = file.NextRecords(); !days.empty(); days = file.NextRecords()) {
    if (visit) visit(days);
    std::memcpy(today.bytes.data(), &days[days.size() - kHistoryRecordSize], kHistoryRecordSize);
  }
}

void FindToday(RecordFile& file, HistoryRecord& today) {
  int64_t size = file.OpenedSize();
  if (size > 0 && size % kHistoryRecordSize == 0) {
    file.SeekRecord(size / kHistoryRecordSize - 1);
    file.Read(today.bytes.data());
  } else {
    ReadDays(file, today, nullptr);
  }
  file.SeekRecord(0);
}

void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds) {
  totals = {};
  speeds = SpeedBuckets{};
  RecordFile file;
  OpenHistory(console, disk, dataPath, file);
  // Summed in place, a buffer at a time, into a local record: reading a
  // field back from a copy just made, or through a reference the bytes may
  // alias, stalls each record.
  HistoryTotals sum{};
  ReadDays(file, today, [&sum](std::span<const uint8_t> days) {
    HistoryTotals local = sum;
    for (size_t at = 0; at < days.size(); at += kHistoryRecordSize) AddToTotals(&days[at], local);
    sum = local;
  });
  totals = sum;
  speeds = SpeedBucketsFrom(today.speedCounts());
  file.Close();
}
