// HISTORY.DAT: one record per day, summed over all days; the last is today.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/record_layout.h"
#include "board/speed_buckets.h"

class Console;
class DiskInterface;

// One day's fields, as the fixture writer stores them.
struct HistoryDay {
  std::string date;  // at most 10 characters
  std::array<uint16_t, kSpeedCounters> speedCounts{};  // connections by speed
  uint16_t minutesActive = 0, calls = 0, newUsers = 0, publicPosts = 0, privatePosts = 0,
           netmailPosts = 0, uploads = 0, downloads = 0;
  int32_t uploadKB = 0, downloadKB = 0;
};

// Where each field of a HISTORY.DAT record lies; the words at 49 to 60, 73
// and 87 to 102 are not read.
namespace history_field {
inline constexpr CountedField kDate{"date", 0, 10};
inline constexpr U16ArrayField<kSpeedCounters> kSpeedCounts{"speedCounts", 11};
inline constexpr U16Field kMinutesActive{"minutesActive", 61}, kCalls{"calls", 63},
    kNewUsers{"newUsers", 65}, kPublicPosts{"publicPosts", 67}, kPrivatePosts{"privatePosts", 69},
    kNetmailPosts{"netmailPosts", 71}, kUploads{"uploads", 75}, kDownloads{"downloads", 77};
inline constexpr I32Field kUploadKB{"uploadKB", 79}, kDownloadKB{"downloadKB", 83};
}  // namespace history_field

inline constexpr auto kHistoryLayout = [] {
  using namespace history_field;
  using D = HistoryDay;
  return MakeLayout<D>(103, Bind(kDate, &D::date), Bind(kSpeedCounts, &D::speedCounts),
                       Bind(kMinutesActive, &D::minutesActive), Bind(kCalls, &D::calls),
                       Bind(kNewUsers, &D::newUsers), Bind(kPublicPosts, &D::publicPosts),
                       Bind(kPrivatePosts, &D::privatePosts),
                       Bind(kNetmailPosts, &D::netmailPosts), Bind(kUploads, &D::uploads),
                       Bind(kDownloads, &D::downloads), Bind(kUploadKB, &D::uploadKB),
                       Bind(kDownloadKB, &D::downloadKB));
}();
static_assert(FieldsFit(kHistoryLayout));
inline constexpr size_t kHistoryRecordSize = kHistoryLayout.size;

// One day as stored: the buffer that each read replaces whole.
struct HistoryRecord {
  std::array<uint8_t, kHistoryRecordSize> bytes{};

  std::string date() const;  // at most 10 characters
  std::array<uint16_t, kSpeedCounters> speedCounts() const;
  uint16_t minutesActive() const;
  uint16_t calls() const;
  uint16_t newUsers() const;
  uint16_t publicPosts() const;
  uint16_t privatePosts() const;
  uint16_t netmailPosts() const;
  uint16_t uploads() const;
  uint16_t downloads() const;
  int32_t uploadKB() const;
  int32_t downloadKB() const;
};

// Sums over every day, wrapping modulo 2^32; the 16-bit fields count unsigned.
struct HistoryTotals {
  int32_t calls = 0, minutesActive = 0, newUsers = 0, publicPosts = 0, privatePosts = 0,
          netmailPosts = 0, uploads = 0, downloads = 0, uploadKB = 0, downloadKB = 0;
};

// Adds one day as stored (kHistoryRecordSize bytes).
void AddToTotals(const uint8_t* day, HistoryTotals& totals);

inline constexpr char kHistoryFileName[] = "HISTORY.DAT";
inline constexpr int kHistoryOpenStatus = 3;  // the run's status when it cannot be opened

// Reads dataPath + kHistoryFileName from first record to last; a file that
// cannot be opened ends the run with kHistoryOpenStatus.
void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds);
