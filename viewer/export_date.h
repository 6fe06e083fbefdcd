// The dates an export carries: in its SAUCE record, under its web page.
#pragma once

#include <cstdint>
#include <string>

// A time as the host's clock shows it in its own time zone.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  int offsetMinutes = 0;  // east of UTC
};

// when: seconds since 1970-01-01 UTC. False when the host cannot say.
bool ToLocalTime(int64_t when, LocalTime* out);

// CCYYMMDD of when in local time (the day the bulletin file was written, so
// that the same bulletin always gives the same export); blank when unknown.
std::string ExportDate(int64_t when);
