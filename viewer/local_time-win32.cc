// Through FILETIME, which reaches from 1601 to far past 2106, so a file
// dated before 1970 or after 2106 keeps its own day, as on Linux; the C
// runtime's time_t conversions refuse such dates.
#include <windows.h>

#include "viewer/local_time.h"

bool HostLocalTime(int64_t when, CalendarTime* out) {
  constexpr int64_t kFrom1601 = 11644473600;  // seconds from 1601 to 1970
  if (when < -kFrom1601 || when > INT64_MAX / 10000000 - kFrom1601) return false;
  uint64_t ticks = static_cast<uint64_t>(when + kFrom1601) * 10000000;
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc, local;
  if (!FileTimeToSystemTime(&ft, &utc) || !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
    return false;
  *out = {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
  return true;
}
