// What one POSIX system does its own way, behind one declaration each:
// foo-linux.cc and foo-darwin.cc define them, and a port to another POSIX
// system adds its own file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A pipe whose two ends are non-blocking and closed on exec; 0 or -1 with
// errno set.
int OpenNonBlockingPipe(int fds[2]);

// The DOS code of an errno value that only some systems have, such as a
// drive without its medium; kHardwareFailure for one it does not know.
int SystemOnlyDosError(int err);

// How the walk to a file opens a folder or a link only to go on from it or
// look at it, never to read it: O_PATH where the system has it.
extern const int kOpenPathOnly;

// The symbolic link name in folder, opened itself, not followed, and its
// text; -1 with errno set when name is no link (or has just been swapped).
int OpenLinkItself(int folder, const char* name);
long ReadOpenedLink(int link, std::string* text);

// Whether a folder's entries may not be removed or renamed over, though
// its permissions say otherwise (append-only or immutable).
bool FolderKeepsItsNames(int folder);

// A path that reaches the folder open as fd whatever happens to its names
// ("/proc/self/fd/N"), or "" where the system has none.
std::string OpenFolderPath(int fd);

// The groups of the user named, with gid among them (getgrouplist, whose
// group type differs between systems); false when they cannot be had.
bool UserGroups(const char* name, gid_t gid, std::vector<gid_t>* groups);

// A file's last change, in seconds since 1970, past 2038 on every host.
int64_t ModifiedSeconds(const struct stat& st);
// Whether two looks at a file saw the same times of its last change and of
// its last change of state, to the nanosecond.
bool SameTimes(const struct stat& a, const struct stat& b);
