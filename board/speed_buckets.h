// Today's connections in five speed groups, from the last history day.
#pragma once

#include <array>
#include <cstdint>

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

// The group of each of a day's speed counters; -1 for counter 2, which
// belongs to no group.
inline constexpr int kSpeedGroupOf[kSpeedCounters] = {
    k300To2400,    k300To2400,    -1,            k2400To7200,    k2400To7200,
    k2400To7200,   k9600To12000,  k9600To12000,  k14400To26400,  k14400To26400,
    k14400To26400, k14400To26400, k14400To26400, k14400To26400,  k28800To115200,
    k28800To115200, k28800To115200, k28800To115200, k28800To115200,
};

SpeedBuckets SpeedBucketsFrom(const std::array<uint16_t, kSpeedCounters>& speedCounts);
