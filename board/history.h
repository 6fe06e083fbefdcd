// HISTORY.DAT: one record per day, summed over all days; the last is today.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "board/speed_buckets.h"
#include "common/record_layout.h"

class Console;
class DiskInterface;
class RecordFile;

// One day's fields, as the fixture writer stores them. Each counter is kept
// as an int32_t, whatever its word: a 16-bit one takes its low 16 bits.
struct HistoryDay {
  std::string date;  // at most 10 characters
  std::array<uint16_t, kSpeedCounters> speedCounts{};  // connections by speed
  int32_t minutesActive = 0, calls = 0, newUsers = 0, publicPosts = 0, privatePosts = 0,
          netmailPosts = 0, uploads = 0, downloads = 0;
  int32_t uploadKB = 0, downloadKB = 0;
};

// A counter of the day: where it lies, the member of HistoryDay that holds
// it, and the words each output gives it.
struct CounterField {
  WordField word;
  int32_t HistoryDay::*member;
  std::string_view bulletin;  // the bulletin's row, at most 15 characters
  std::string_view label;     // vornedal-history's summary and page
  std::string_view column;    // the CSV's and the JSON's
  std::string_view chart;     // a chart's series
  bool kilobytes = false;     // the bulletin marks it "k"
};

// The ten counters in the order every output lists them. The words at 49 to
// 60, 73 and 87 to 102 are not read.
inline constexpr CounterField kHistoryCounters[] = {
    {{"calls", 63, false}, &HistoryDay::calls, "Calls", "Calls", "calls", "Calls"},
    {{"minutesActive", 61, false}, &HistoryDay::minutesActive, "Minutes Active", "Minutes active",
     "minutes_active", "Minutes active"},
    {{"newUsers", 65, false}, &HistoryDay::newUsers, "New Users", "New users", "new_users",
     "New users"},
    {{"publicPosts", 67, false}, &HistoryDay::publicPosts, "Public Posts", "Public posts",
     "public_posts", "Public"},
    {{"privatePosts", 69, false}, &HistoryDay::privatePosts, "Private Posts", "Private posts",
     "private_posts", "Private"},
    {{"netmailPosts", 71, false}, &HistoryDay::netmailPosts, "Netmail Posts", "Netmail posts",
     "netmail_posts", "Netmail"},
    {{"uploads", 75, false}, &HistoryDay::uploads, "Uploads", "Uploads", "uploads", "Uploads"},
    {{"downloads", 77, false}, &HistoryDay::downloads, "Downloads", "Downloads", "downloads",
     "Downloads"},
    {{"uploadKB", 79, true}, &HistoryDay::uploadKB, "Upload KBytes", "Upload KB", "upload_kb",
     "Uploaded KB", true},
    {{"downloadKB", 83, true}, &HistoryDay::downloadKB, "Download KBytes", "Download KB",
     "download_kb", "Downloaded KB", true},
};
inline constexpr int kCounterCount = static_cast<int>(std::size(kHistoryCounters));

// The place in kHistoryCounters of the counter named so; -1 for none.
constexpr int CounterIndex(std::string_view name) {
  for (int k = 0; k < kCounterCount; ++k)
    if (kHistoryCounters[k].word.name == name) return k;
  return -1;
}
inline constexpr int kCalls = CounterIndex("calls");

// Where the other fields of a HISTORY.DAT record lie.
namespace history_field {
inline constexpr CountedField kDate{"date", 0, 10};
inline constexpr U16ArrayField<kSpeedCounters> kSpeedCounts{"speedCounts", 11};
}  // namespace history_field

namespace history_layout {
template <size_t... K>
constexpr auto Make(std::index_sequence<K...>) {
  using D = HistoryDay;
  return MakeLayout<D>(103, Bind(history_field::kDate, &D::date),
                       Bind(history_field::kSpeedCounts, &D::speedCounts),
                       Bind(kHistoryCounters[K].word, kHistoryCounters[K].member)...);
}
}  // namespace history_layout
inline constexpr auto kHistoryLayout =
    history_layout::Make(std::make_index_sequence<kCounterCount>());
static_assert(FieldsFit(kHistoryLayout));
inline constexpr size_t kHistoryRecordSize = kHistoryLayout.size;

// One day as stored: the buffer that each read replaces whole.
struct HistoryRecord {
  std::array<uint8_t, kHistoryRecordSize> bytes{};

  std::string date() const;  // at most 10 characters
  std::array<uint16_t, kSpeedCounters> speedCounts() const;
  int32_t Count(int counter) const;  // by its place in kHistoryCounters
};

// Sums over every day by counter (by its place in kHistoryCounters),
// wrapping modulo 2^32; the 16-bit fields count unsigned.
struct HistoryTotals {
  std::array<int32_t, kCounterCount> counts{};
};

inline constexpr char kHistoryFileName[] = "HISTORY.DAT";
inline constexpr int kHistoryOpenStatus = 3;  // the run's status when it cannot be opened

// Opens dataPath + kHistoryFileName at its first record; a file that cannot
// be opened ends the run with kHistoryOpenStatus.
void OpenHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 RecordFile& file);

// Hands visit (when given) the records from the file's position to its end,
// as many whole ones at a time as the buffer holds; today is left holding
// the last. A record cut short ends the reading with IoError 100.
using DaysVisitor = std::function<void(std::span<const uint8_t> days)>;
void ReadDays(RecordFile& file, HistoryRecord& today, const DaysVisitor& visit);

// Today, the last record (untouched for an empty file), for a reader that
// needs it before the others: read at once where the size the file was
// opened with is whole records, else by ReadDays. Leaves the file at its
// first record.
void FindToday(RecordFile& file, HistoryRecord& today);

// Reads dataPath + kHistoryFileName from first record to last; a file that
// cannot be opened ends the run with kHistoryOpenStatus.
void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds);
