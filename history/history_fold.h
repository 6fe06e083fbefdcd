// HISTORY.DAT folded by calendar day: totals over every record, a table of
// months, the 366 days ending "today" (the last record's date) one by one,
// and the calls of each day of the hundred years for the busiest day and
// week. Every table has a fixed size, so a board of decades of records takes
// the same memory as a new one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/history.h"
#include "board/speed_buckets.h"
#include "history/history_date.h"

inline constexpr int kWindowDays = 366;

// 64-bit sums of the counters (by their place in kHistoryCounters) and the
// five speed groups (by SpeedGroup); no sum wraps.
struct Counters {
  std::array<int64_t, kCounterCount> counts{};
  std::array<int64_t, kSpeedGroups> speeds{};
  int64_t calls() const { return counts[kCalls]; }
};

// One record's counters as a CSV row holds them: the counters, then the
// speed groups. Each fits 32 bits: counts of 16, the two KB counters of 32
// (signed), speed groups of at most six 16-bit counts. The CSV writes them
// as they are; the sums widen them.
inline constexpr int kCounterFieldCount = kCounterCount + kSpeedGroups;
using RecordFields = std::array<int32_t, kCounterFieldCount>;
// Their names in the CSV and the JSON, in that order.
inline constexpr auto kCounterNames = [] {
  std::array<std::string_view, kCounterFieldCount> names{};
  for (int k = 0; k < kCounterCount; ++k) names[k] = kHistoryCounters[k].column;
  for (int g = 0; g < kSpeedGroups; ++g) names[kCounterCount + g] = kSpeedGroupFields[g].column;
  return names;
}();
RecordFields ReadRecordFields(std::span<const uint8_t> record);  // kHistoryRecordSize bytes
Counters CountersOf(const RecordFields& fields);
inline Counters RecordCounters(std::span<const uint8_t> record) {
  return CountersOf(ReadRecordFields(record));
}
void AddCounters(Counters& sums, const Counters& add);
inline void AddRecord(const HistoryRecord& record, Counters& sums) {
  AddCounters(sums, RecordCounters(record.bytes));
}

struct HistoryFold {
  uint64_t records = 0;
  uint64_t undated = 0;  // counted in the totals, in no month or day
  Counters totals;
  std::optional<int> today;  // the last record's day, when it has one
  std::string firstDate;        // the first record's date as stored
  std::optional<int> firstDay;  // and its day, when it has one
  std::vector<Counters> months = std::vector<Counters>(kMonthCount);
  int firstMonth = kMonthCount, lastMonth = -1;  // the months some record names
  int firstDated = kDayCount, lastDated = -1;    // the earliest and latest day named
  // days[i] is the day today - 365 + i; empty without a today.
  std::vector<Counters> days = std::vector<Counters>(kWindowDays);
  std::vector<uint32_t> callsByDay = std::vector<uint32_t>(kDayCount);  // saturating
  int lastDay = -1, lastDaysMonth = 0;  // the month of the day folded last
};

// Clears fold for a file whose last record falls on today.
void StartFold(HistoryFold& fold, std::optional<int> today);
// A record with these counters, on day (nothing: undated).
void FoldRecord(HistoryFold& fold, const Counters& counts, std::optional<int> day);

// The first day of the window, when there is a today.
inline int WindowStart(const HistoryFold& fold) { return *fold.today - (kWindowDays - 1); }

// A record: the first day of the busiest day, week (Monday to Sunday) or
// month (a month number), by calls; the earliest of equals; none without calls.
struct Busiest {
  int start = -1;
  int64_t calls = 0;
  bool Found() const { return calls > 0; }
};
struct BusiestTimes {
  Busiest day, week, month;
};
BusiestTimes FindBusiest(const HistoryFold& fold);
