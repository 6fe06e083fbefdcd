// Whether the run could put its bulletin in place, found out without
// writing: the same tests the replacement makes before it writes, in order.
#pragma once

#include <string>
#include <vector>

struct BulletinTarget {
  std::string dosName;
  std::string host;                // the host path the name maps to
  std::string writesTo;            // where the new bulletin goes: host, or a link's target
  int code = 0;                    // what the replacement would fail with, or 0
  bool exists = false;             // an old bulletin is there
  std::vector<std::string> notes;  // what was found, one line each
};

BulletinTarget CheckBulletinTarget(const std::string& dosName);
