// The "drive-C" entry beside VORNEDAL.CFG that stands for a DOS drive;
// Windows only. Only an absent entry means the PC's own drive: one that is
// there but leads nowhere stops the run as a missing path does.
#pragma once

#include <string>

struct DriveFolder {
  enum Kind { kAbsent, kFolder, kBroken } kind = kAbsent;
  bool link = false;   // a link or junction
  std::string target;  // where a broken link points, when Windows tells
};

DriveFolder LookAtDriveFolder(char drive);

// The target a junction or symbolic link names, as stored in it; "" when
// the name is none or Windows does not tell.
std::string StoredLinkTarget(const std::wstring& name);
