#include "history/history_date.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseHistoryDate, BothFormsPivotAt80AndRejectWhatIsNoDate) {
  struct Case {
    const char* stored;
    const char* iso;  // nullptr: undated
  } cases[] = {
      {"07/14/96", "1996-07-14"}, {"01/01/80", "1980-01-01"}, {"12/31/79", "2079-12-31"},
      {"01/01/00", "2000-01-01"}, {"02/29/00", "2000-02-29"}, {"02/29/96", "1996-02-29"},
      {"07/14/1996", "1996-07-14"}, {"12/31/2079", "2079-12-31"}, {"01/01/1980", "1980-01-01"},
      {"02/29/97", nullptr},  {"02/30/96", nullptr},  {"13/01/96", nullptr},
      {"00/10/96", nullptr},  {"04/31/96", nullptr},  {"01/00/96", nullptr},
      {"1/5/96", nullptr},    {"07-14-96", nullptr},  {"07/14/196", nullptr},
      {"07/14/1979", nullptr}, {"01/01/2080", nullptr}, {"", nullptr},
      {"07/14/9a", nullptr},  {" 7/14/96", nullptr},  {"07/14/96 ", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<int> day = ParseHistoryDate(c.stored);
    if (!c.iso) {
      EXPECT_FALSE(day) << c.stored;
    } else {
      ASSERT_TRUE(day) << c.stored;
      EXPECT_EQ(IsoDate(*day), c.iso) << c.stored;
    }
  }
}

TEST(HistoryDate, EveryDayOfTheHundredYearsRoundTrips) {
  EXPECT_EQ(*ParseHistoryDate("01/01/80"), 0);
  EXPECT_EQ(*ParseHistoryDate("12/31/79"), kDayCount - 1);
  int previousMonth = -1;
  for (int day = 0; day < kDayCount; ++day) {
    ASSERT_EQ(ParseHistoryDate(ShortDate(day)), day) << IsoDate(day);
    int month = MonthOfDay(day);
    ASSERT_TRUE(month == previousMonth || month == previousMonth + 1);
    if (month != previousMonth) {
      ASSERT_EQ(FirstDayOfMonth(month), day);
    }
    previousMonth = month;
  }
  EXPECT_EQ(previousMonth, kMonthCount - 1);
  EXPECT_EQ(IsoMonth(kMonthCount - 1), "2079-12");
}

TEST(HistoryDate, WeekdaysAndTimes) {
  EXPECT_EQ(WeekdayOfDay(*ParseHistoryDate("01/01/80")), 1);  // a Tuesday
  EXPECT_EQ(WeekdayOfDay(*ParseHistoryDate("12/25/26")), 4);  // a Friday
  EXPECT_EQ(IsoTimeUtc(0), "1970-01-01T00:00:00Z");
  EXPECT_EQ(IsoTimeUtc(1798199999), "2026-12-25T11:59:59Z");
}

}  // namespace
