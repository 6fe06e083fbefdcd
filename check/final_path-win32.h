// Windows host paths as the system sees them. Windows only.
#pragma once

#include <string>

// The absolute form of a path (the path itself when Windows cannot say).
std::string FullPath(const std::string& path);

// Where a path ends through junctions and links, as an absolute path; ""
// when it leads nowhere.
std::string LinkTarget(const std::string& path);

struct DriveFolder;
// What a "drive-C" entry that leads nowhere is: "drive-C beside
// VORNEDAL.CFG, a link or junction to D:\GONE, which is not there".
std::string BrokenDriveFolderWords(const DriveFolder& drive, const std::string& folder);
