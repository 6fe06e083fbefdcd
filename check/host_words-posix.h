// Host words only POSIX has (host_words-posix.cc).
#pragma once

#include <string>

// A user's or group's name, or its number when it has none.
std::string UserName(unsigned uid);
std::string GroupName(unsigned gid);
