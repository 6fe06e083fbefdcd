/*
 * Sums a day's speed counters by group, then the groups into the total; the casts wrap each at
 * 65536.
 */
#include "board/speed_buckets.h"

SpeedBuckets SpeedBucketsFrom(const std::array<uint16_t, kSpeedCounters>& speedCounts) {
  SpeedBuckets b;
  for (int i = 0; i < kSpeedCounters; ++i)
    if (int g = kSpeedGroupOf[i]; g >= 0) b.groups[g] = static_cast<uint16_t>(b.groups[g] + speedCounts[i]);
  for (uint16_t g : b.groups) b.speedTotal = static_cast<uint16_t>(b.speedTotal + g);
  return b;
}
