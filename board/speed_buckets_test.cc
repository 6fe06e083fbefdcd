/*
 * Checks SpeedBucketsFrom with one counter set at a time, then where its 16-bit sums wrap.
 */
#include "board/speed_buckets.h"

#include <gtest/gtest.h>

namespace {

TEST(SpeedBuckets, EachCounterCountsInOneGroupAndCounterTwoInNone) {
  // Written out apart from kSpeedGroupOf, so a wrong range in kSpeedGroupFields shows here.
  const int groupOf[kSpeedCounters] = {0, 0, -1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
  for (int i = 0; i < kSpeedCounters; ++i) {
    std::array<uint16_t, kSpeedCounters> counts{};
    counts[i] = 5;
    SpeedBuckets b = SpeedBucketsFrom(counts);
    for (int g = 0; g < kSpeedGroups; ++g)
      EXPECT_EQ(b.groups[g], g == groupOf[i] ? 5 : 0) << "counter " << i << " group " << g;
    EXPECT_EQ(b.speedTotal, groupOf[i] < 0 ? 0 : 5) << "counter " << i;
    EXPECT_EQ(b.speedTotalZero(), groupOf[i] < 0) << "counter " << i;
  }
}

// 65535 + 3 leaves 2 in its group, and 2 + 65534 wraps to 0, so speedTotalZero can hold with
// connections counted.
TEST(SpeedBuckets, SumsWrapModulo65536) {
  std::array<uint16_t, kSpeedCounters> counts{};
  counts[8] = 65535;  // one group wraps on its own
  counts[9] = 3;
  counts[14] = 65534;  // and the total wraps to exactly 0 with it
  SpeedBuckets b = SpeedBucketsFrom(counts);
  EXPECT_EQ(b.groups[k14400To26400], 2);
  EXPECT_EQ(b.groups[k28800To115200], 65534);
  EXPECT_EQ(b.speedTotal, 0);
  EXPECT_TRUE(b.speedTotalZero());
}

}  // namespace
