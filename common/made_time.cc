#include "common/made_time.h"

#include <algorithm>
#include <cstdio>

namespace {

// The proleptic Gregorian date of a day counted from 1970-01-01.
void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

}  // namespace

MadeTime MadeTimeUtc(int64_t t) {
  // Beyond the four-digit years a <time> element takes, the nearest of them.
  constexpr int64_t kFirst = -62167219200, kLast = 253402300799;  // 0000-01-01, 9999-12-31
  t = std::clamp(t, kFirst, kLast);
  int64_t days = t / 86400, secs = t % 86400;
  if (secs < 0) secs += 86400, --days;
  int64_t year;
  int month, day;
  CivilFromDays(days, &year, &month, &day);
  char date[40], clock[24];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(year), month, day);
  std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(secs / 3600),
                static_cast<int>(secs / 60 % 60));
  return {std::string(date) + "T" + clock + "Z", std::string(date) + " " + clock + " UTC"};
}

std::string MadeTimeElement(int64_t t) {
  MadeTime m = MadeTimeUtc(t);
  return "<time datetime=\"" + m.datetime + "\">" + m.shown + "</time>";
}
