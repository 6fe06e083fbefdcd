// HISTORY.DAT: one record per day, summed over all days; the last is today.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "generator/speed_buckets.h"

class Console;
class DiskInterface;

inline constexpr size_t kHistoryRecordSize = 103;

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

// Reads dataPath + "HISTORY.DAT" from first record to last; a file that
// cannot be opened ends the run with status 3.
void LoadHistory(Console& console, DiskInterface& disk, const std::string& dataPath,
                 HistoryRecord& today, HistoryTotals& totals, SpeedBuckets& speeds);
