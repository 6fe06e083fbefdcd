// DOS names on the host. On Windows (dos_path-win32.cc) they are nearly
// native. On Linux (dos_path-posix.cc) backslashes become slashes; a drive
// "C:" is a directory entry of that name in the current directory (typically
// a link); each component is taken by its exact name, else by the first
// entry in byte order that matches it without regard to case.
#pragma once

#include <string>
#include <string_view>

struct ResolvedPath {
  // 0; kPathNotFound when a directory on the way is missing; the code of a
  // directory that could not be listed (access denied, a device error); or,
  // on Windows, kAccessDenied for a name that would open a device.
  int error = 0;
  bool exists = false;  // the last component names an existing entry
  std::string host;     // the host path to open or create
  // When a part of the name is not there, or its folder cannot be listed:
  // that part as written, and the host folder it was looked for in ("" is
  // the current directory).
  std::string missingPart;
  std::string lookedIn;
  std::string wouldBe;  // the host path with that part and the rest taken as written
};

// knownMissing: the caller has just failed to open the name as written, so
// the lookup needs no first look at the whole path (the result is the same).
ResolvedPath ResolveDosPath(std::string_view name, bool knownMissing = false);

// The entry of the current directory that stands for a drive letter:
// "C:" on POSIX hosts, "drive-C" on Windows, where a name holds no colon.
std::string DriveFolderName(char drive);
