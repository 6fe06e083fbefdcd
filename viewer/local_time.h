// A moment as the host's clock shows it in its own time zone, from the
// host's own calendar: the C library's on POSIX, FILETIME's on Windows,
// whose C runtime refuses times before 1970 and from 2106 on.
#pragma once

#include <cstdint>

struct CalendarTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// when: seconds since 1970-01-01 UTC. False when the host cannot say.
bool HostLocalTime(int64_t when, CalendarTime* out);
