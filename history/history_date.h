// The dates of HISTORY.DAT as calendar days. Telegard stores MM/DD/YY; a
// field of 10 characters may hold MM/DD/YYYY. Two-digit years pivot at 80,
// so every date lies in the hundred years 1980-2079, counted here as days
// from 1980-01-01 (day 0) and months from January 1980 (month 0).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kFirstYear = 1980, kLastYear = 2079;
inline constexpr int kMonthCount = (kLastYear - kFirstYear + 1) * 12;  // 1200
inline constexpr int kDayCount = 36525;                                // 1980-01-01 to 2079-12-31

struct CivilDate {
  int year = 0, month = 0, day = 0;  // month and day from 1
};

// The day of a stored date; nothing for a text that is not a real date of
// the two forms, or one outside 1980-2079.
std::optional<int> ParseHistoryDate(std::string_view stored);

int DayOfDate(const CivilDate& date);  // date within 1980-2079
CivilDate DateOfDay(int day);
int MonthOfDay(int day);
int FirstDayOfMonth(int month);
// 0 for a Monday.
int WeekdayOfDay(int day);

std::string IsoDate(int day);     // YYYY-MM-DD
std::string IsoMonth(int month);  // YYYY-MM
// MM/DD/YY, as Telegard writes it.
std::string ShortDate(int day);

// YYYY-MM-DDTHH:MM:SSZ of a time in seconds since 1970 (UTC).
std::string IsoTimeUtc(int64_t unixSeconds);
