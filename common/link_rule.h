// When a program may follow a symbolic link on the way to a file it
// replaces (and, run as root, to a file it reads): only a link of the user
// running it or of root. Anyone else's link, even one of the owner of the
// folder holding it, could send a run as root onto any file of the system,
// and the owner of a folder on the way is often the board's user, whom a
// root run must not trust with root's files.
#pragma once

#include <cstdint>

inline bool LinkMayBeFollowed(uint32_t linkOwner, uint32_t user) {
  return linkOwner == user || linkOwner == 0;
}
