// Whether the run could put its bulletin in place, found out without
// writing: on POSIX hosts the replace's own plan (DiskInterface::PlanReplace),
// told in the sysop's words with what to change.
#pragma once

#include <string>
#include <vector>

#include "common/disk_interface.h"

struct BulletinTarget {
  std::string dosName;
  std::string host;                // the host path the name maps to
  std::string writesTo;            // where the new bulletin goes: host, or a link's target
  int code = 0;                    // what the replacement would fail with, or 0
  bool exists = false;             // an old bulletin is there
  std::vector<std::string> notes;  // what was found, one line each
};

// The plan's facts, before either platform puts them in words.
inline BulletinTarget TargetOfPlan(const std::string& dosName, const ReplacePlan& p) {
  return {dosName, p.host, p.writesTo, p.code, p.exists, {}};
}

BulletinTarget CheckBulletinTarget(DiskInterface& disk, const std::string& dosName);
