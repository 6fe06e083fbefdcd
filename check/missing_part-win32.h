// Where a Windows host path stops: ResolveDosPath leaves the lookup to the
// file system there, so the check walks the path itself. Windows only.
#pragma once

#include <string>

struct MissingPart {
  std::string part;      // the first part of the path that is not there
  std::string lookedIn;  // the host folder it was looked for in ("" is the current one)
};

class DiskInterface;
// Empty parts when every part of host is there.
MissingPart FindMissingPart(DiskInterface& disk, const std::string& host);

