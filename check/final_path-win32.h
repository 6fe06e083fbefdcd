// Windows host paths as the system sees them. Windows only.
#pragma once

#include <string>

// The absolute form of a path (the path itself when Windows cannot say).
std::string FullPath(const std::string& path);

class DiskInterface;
struct DriveFolder;

// The "drive-C" entry of a drive letter as the disk shows it: the run's
// own lookup tells whether it stands for the drive, a look what it is.
DriveFolder DriveFolderOn(DiskInterface& disk, char drive);

// What a "drive-C" entry that leads nowhere is: "drive-C beside
// VORNEDAL.CFG, a link or junction to D:\GONE, which is not there".
std::string BrokenDriveFolderWords(const DriveFolder& drive, const std::string& folder);
