// What one POSIX system does its own way, behind one declaration each:
// foo-linux.cc and foo-darwin.cc define them, and a port to another POSIX
// system adds its own file.
#pragma once

// A pipe whose two ends are non-blocking and closed on exec; 0 or -1 with
// errno set.
int OpenNonBlockingPipe(int fds[2]);

// The DOS code of an errno value that only some systems have, such as a
// drive without its medium; kHardwareFailure for one it does not know.
int SystemOnlyDosError(int err);
