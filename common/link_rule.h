// When a program that replaces a file may follow a symbolic link standing in
// its place: only a link of the user running it, or of the owner of the folder
// holding the link (the rule the kernel applies to links in sticky folders).
// Anyone else's link could send a run as root onto any file of the system.
#pragma once

#include <cstdint>

inline bool LinkMayBeFollowed(uint32_t linkOwner, uint32_t folderOwner, uint32_t user) {
  return linkOwner == user || linkOwner == folderOwner;
}
