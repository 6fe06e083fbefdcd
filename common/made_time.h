// When a page was made, as both pages say it: in UTC to the minute, so a
// reader anywhere reads the same time.
#pragma once

#include <cstdint>
#include <string>

struct MadeTime {
  std::string datetime;  // YYYY-MM-DDTHH:MMZ, for a <time> element
  std::string shown;     // YYYY-MM-DD HH:MM UTC
};

// secondsSince1970: UTC; any value, years outside 0 to 9999 are clamped.
MadeTime MadeTimeUtc(int64_t secondsSince1970);

// <time datetime="...">...</time> of that moment.
std::string MadeTimeElement(int64_t secondsSince1970);
