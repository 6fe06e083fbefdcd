#include "history/history_date.h"

#include <cstdio>

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

const int kEpoch = DaysFromCivil(kFirstYear, 1, 1);

// The value of n decimal digits at text, or -1.
int Digits(std::string_view text, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

}  // namespace

std::optional<int> ParseHistoryDate(std::string_view s) {
  if ((s.size() != 8 && s.size() != 10) || s[2] != '/' || s[5] != '/') return std::nullopt;
  int month = Digits(s, 0, 2), day = Digits(s, 3, 2), year = Digits(s, 6, s.size() - 6);
  if (month < 1 || month > 12 || day < 1 || year < 0) return std::nullopt;
  if (s.size() == 8) year += year >= 80 ? 1900 : 2000;
  if (year < kFirstYear || year > kLastYear || day > DaysInMonth(year, month)) return std::nullopt;
  return DayOfDate({year, month, day});
}

int DayOfDate(const CivilDate& d) { return DaysFromCivil(d.year, d.month, d.day) - kEpoch; }

CivilDate DateOfDay(int day) {
  int z = day + kEpoch + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}

int MonthOfDay(int day) {
  CivilDate d = DateOfDay(day);
  return (d.year - kFirstYear) * 12 + d.month - 1;
}

int FirstDayOfMonth(int month) { return DayOfDate({kFirstYear + month / 12, month % 12 + 1, 1}); }

// 1980-01-01 was a Tuesday.
int WeekdayOfDay(int day) { return ((day + 1) % 7 + 7) % 7; }

std::string IsoDate(int day) {
  // By hand: the CSV asks for one per record.
  CivilDate d = DateOfDay(day);
  std::string s = "0000-00-00";
  for (int i = 3, y = d.year; i >= 0; --i, y /= 10) s[i] = static_cast<char>('0' + y % 10);
  s[5] = static_cast<char>('0' + d.month / 10), s[6] = static_cast<char>('0' + d.month % 10);
  s[8] = static_cast<char>('0' + d.day / 10), s[9] = static_cast<char>('0' + d.day % 10);
  return s;
}

std::string IsoMonth(int month) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d", kFirstYear + month / 12, month % 12 + 1);
  return buf;
}

std::string ShortDate(int day) {
  CivilDate d = DateOfDay(day);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.month, d.day, d.year % 100);
  return buf;
}

std::string IsoTimeUtc(int64_t t) {
  int64_t days = t / 86400, secs = t % 86400;
  if (secs < 0) secs += 86400, --days;
  CivilDate d = DateOfDay(static_cast<int>(days - kEpoch));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  return buf;
}
