#include "generator/speed_buckets.h"

namespace {
// The group of each counter; -1 for the one that is not counted.
constexpr int kGroupOf[kSpeedCounters] = {
    k300To2400,    k300To2400,    -1,            k2400To7200,    k2400To7200,
    k2400To7200,   k9600To12000,  k9600To12000,  k14400To26400,  k14400To26400,
    k14400To26400, k14400To26400, k14400To26400, k14400To26400,  k28800To115200,
    k28800To115200, k28800To115200, k28800To115200, k28800To115200,
};
}  // namespace

SpeedBuckets SpeedBucketsFrom(const std::array<uint16_t, kSpeedCounters>& speedCounts) {
  SpeedBuckets b;
  for (int i = 0; i < kSpeedCounters; ++i)
    if (kGroupOf[i] >= 0) b.groups[kGroupOf[i]] = static_cast<uint16_t>(b.groups[kGroupOf[i]] + speedCounts[i]);
  for (uint16_t g : b.groups) b.speedTotal = static_cast<uint16_t>(b.speedTotal + g);
  return b;
}
