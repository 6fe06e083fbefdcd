#include "viewer/export_date.h"

#include "viewer/local_time.h"
#include "viewer/sauce_record.h"

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

bool ToLocalTime(int64_t when, LocalTime* out) {
  CalendarTime local;
  if (!HostLocalTime(when, &local)) return false;
  out->year = local.year;
  out->month = local.month;
  out->day = local.day;
  out->hour = local.hour;
  out->minute = local.minute;
  // The zone's offset from the fields themselves: tm_gmtoff is not everywhere.
  int64_t shown = DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                  local.minute * 60 + local.second;
  out->offsetMinutes = static_cast<int>((shown - when) / 60);
  return true;
}

std::string ExportDate(int64_t when) {
  LocalTime local;
  if (!ToLocalTime(when, &local)) return "        ";  // blank, as an unknown date is written
  return SauceDate(local.year, local.month, local.day);
}
