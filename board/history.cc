#include "board/history.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "board/fatal_open_error.h"
#include "common/record_file.h"

namespace {

int32_t Add(int32_t sum, uint32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum) + value);
}

// Every counter lies in the 16-bit words from the first counter on, a 32-bit
// one in two of them. A buffer of days is summed word by word into lanes, a
// loop the compiler makes vector adds of, and the lanes are joined into the
// counters at the end: a sum modulo 2^32 of the low and the high words is
// the sum of the 32-bit values.
constexpr size_t kFirstWord = [] {
  size_t first = kHistoryRecordSize;
  for (const CounterField& c : kHistoryCounters) first = std::min(first, c.word.offset);
  return first;
}();
constexpr size_t kLanes = 16;
using Lanes = std::array<uint32_t, kLanes>;
static_assert(kFirstWord + 2 * kLanes <= kHistoryRecordSize);
static_assert(std::all_of(std::begin(kHistoryCounters), std::end(kHistoryCounters),
                          [](const CounterField& c) {
                            size_t lane = (c.word.offset - kFirstWord) / 2;
                            return (c.word.offset - kFirstWord) % 2 == 0 &&
                                   lane + (c.word.wide ? 2 : 1) <= kLanes;
                          }));

// In a local copy: the bytes are of a type that may alias the lanes.
void SumWords(std::span<const uint8_t> days, Lanes& lanes) {
  Lanes sum = lanes;
  for (size_t at = 0; at < days.size(); at += kHistoryRecordSize) {
    const uint8_t* word = &days[at + kFirstWord];
    for (size_t i = 0; i < kLanes; ++i) sum[i] += ReadU16(word + 2 * i);
  }
  lanes = sum;
}

void AddLanes(const Lanes& lanes, HistoryTotals& t) {
  for (int k = 0; k < kCounterCount; ++k) {
    const WordField& w = kHistoryCounters[k].word;
    size_t lane = (w.offset - kFirstWord) / 2;
    t.counts[k] = Add(t.counts[k], lanes[lane] + (w.wide ? lanes[lane + 1] << 16 : 0));
  }
}

}  // namespace

std::string HistoryRecord::date() const { return Get(bytes, history_field::kDate); }
std::array<uint16_t, kSpeedCounters> HistoryRecord::speedCounts() const {
  return Get(bytes, history_field::kSpeedCounts);
}
int32_t HistoryRecord::Count(int counter) const {
  return Get(bytes, kHistoryCounters[counter].word);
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
  Lanes lanes{};
  ReadDays(file, today, [&lanes](std::span<const uint8_t> days) { SumWords(days, lanes); });
  AddLanes(lanes, totals);
  speeds = SpeedBucketsFrom(today.speedCounts());
  file.Close();
}
