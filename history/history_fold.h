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
#include <vector>

#include "board/history.h"
#include "board/speed_buckets.h"
#include "history/history_date.h"

inline constexpr int kWindowDays = 366;

// 64-bit sums of the ten counters and the five speed groups; no sum wraps.
struct Counters {
  int64_t calls = 0, minutesActive = 0, newUsers = 0, publicPosts = 0, privatePosts = 0,
          netmailPosts = 0, uploads = 0, downloads = 0, uploadKB = 0, downloadKB = 0;
  std::array<int64_t, kSpeedGroups> speeds{};  // by SpeedGroup
};

// The fifteen counters by the names the CSV and JSON give them, in their order.
inline constexpr int kCounterFieldCount = 15;
inline constexpr const char* kCounterNames[kCounterFieldCount] = {
    "calls",          "minutes_active",  "new_users",         "public_posts",
    "private_posts",  "netmail_posts",   "uploads",           "downloads",
    "upload_kb",      "download_kb",     "speed_300_2400",    "speed_2400_7200",
    "speed_9600_12000", "speed_14400_26400", "speed_28800_115200"};

// One record's fifteen counters, in that order. Each fits 32 bits: counts
// of 16, the two KB counters of 32 (signed), speed groups of at most six
// 16-bit counts. The CSV writes them as they are; the sums widen them.
using RecordFields = std::array<int32_t, kCounterFieldCount>;
RecordFields ReadRecordFields(std::span<const uint8_t> record);  // kHistoryRecordSize bytes
Counters CountersOf(const RecordFields& fields);
inline Counters RecordCounters(std::span<const uint8_t> record) {
  return CountersOf(ReadRecordFields(record));
}
void AddCounters(Counters& sums, const Counters& add);
inline void AddRecord(const HistoryRecord& record, Counters& sums) {
  AddCounters(sums, RecordCounters(record.bytes));
}
inline std::array<int64_t, kCounterFieldCount> CounterValues(const Counters& c) {
  return {c.calls,     c.minutesActive, c.newUsers,  c.publicPosts, c.privatePosts,
          c.netmailPosts, c.uploads,    c.downloads, c.uploadKB,    c.downloadKB,
          c.speeds[0], c.speeds[1],     c.speeds[2], c.speeds[3],   c.speeds[4]};
}
inline int64_t CounterValue(const Counters& sums, int field) { return CounterValues(sums)[field]; }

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
