#include "common/made_time.h"

#include <gtest/gtest.h>

namespace {

TEST(MadeTimeUtc, ToTheMinuteInUtcOverTheWholeRange) {
  struct Case {
    int64_t t;
    const char *datetime, *shown;
  } cases[] = {
      {0, "1970-01-01T00:00Z", "1970-01-01 00:00 UTC"},
      {2222164859, "2040-06-01T12:00Z", "2040-06-01 12:00 UTC"},  // seconds are left out
      {951825600, "2000-02-29T12:00Z", "2000-02-29 12:00 UTC"},
      {-1, "1969-12-31T23:59Z", "1969-12-31 23:59 UTC"},
      {-62167219200, "0000-01-01T00:00Z", "0000-01-01 00:00 UTC"},
      {INT64_MIN, "0000-01-01T00:00Z", "0000-01-01 00:00 UTC"},
      {INT64_MAX, "9999-12-31T23:59Z", "9999-12-31 23:59 UTC"},
  };
  for (const Case& c : cases) {
    MadeTime m = MadeTimeUtc(c.t);
    EXPECT_EQ(m.datetime, c.datetime) << c.t;
    EXPECT_EQ(m.shown, c.shown) << c.t;
  }
  EXPECT_EQ(MadeTimeElement(0), "<time datetime=\"1970-01-01T00:00Z\">1970-01-01 00:00 UTC</time>");
}

}  // namespace
