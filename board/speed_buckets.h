// Today's connections in five speed groups, from the last history day.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr int kSpeedCounters = 19;
inline constexpr int kSpeedGroups = 5;

// The groups, slowest first; the bulletin lists them fastest first.
enum SpeedGroup { k300To2400, k2400To7200, k9600To12000, k14400To26400, k28800To115200 };

struct SpeedBuckets {
  std::array<uint16_t, kSpeedGroups> groups{};  // by SpeedGroup, each mod 65536
  uint16_t speedTotal = 0;                      // their sum, mod 65536

  // No percentage can be computed. Derived, so it can never disagree with
  // speedTotal.
  bool speedTotalZero() const { return speedTotal == 0; }
};

// Each group: the day's speed counters it sums (from first to before end),
// its label and its column in the CSV and JSON. Counter 2 belongs to no group.
struct SpeedGroupField {
  int first, end;
  std::string_view label;
  std::string_view column;
};
inline constexpr SpeedGroupField kSpeedGroupFields[kSpeedGroups] = {
    {0, 2, "300-2400", "speed_300_2400"},
    {3, 6, "2400-7200", "speed_2400_7200"},
    {6, 8, "9600-12000", "speed_9600_12000"},
    {8, 14, "14400-26400", "speed_14400_26400"},
    {14, 19, "28800-115200", "speed_28800_115200"},
};

// The group of each of a day's speed counters; -1 for none.
inline constexpr std::array<int, kSpeedCounters> kSpeedGroupOf = [] {
  std::array<int, kSpeedCounters> of{};
  of.fill(-1);
  for (int g = 0; g < kSpeedGroups; ++g)
    for (int i = kSpeedGroupFields[g].first; i < kSpeedGroupFields[g].end; ++i) of[i] = g;
  return of;
}();

SpeedBuckets SpeedBucketsFrom(const std::array<uint16_t, kSpeedCounters>& speedCounts);
