#include <time.h>

#include "viewer/local_time.h"

bool HostLocalTime(int64_t when, CalendarTime* out) {
  time_t t = static_cast<time_t>(when);  // 64 bits on every build (_TIME_BITS=64)
  static_assert(sizeof t == 8);
  struct tm local;
  if (!localtime_r(&t, &local)) return false;
  *out = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
  return true;
}
