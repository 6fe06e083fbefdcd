// When a program that replaces a file may follow a symbolic link standing in
// its place: only a link of the user running it, or of the owner of the folder
// holding the link (the rule the kernel applies to links in sticky folders).
// Anyone else's link could send a run as root onto any file of the system.
#pragma once

#include <cstdint>
#include <string>

inline bool LinkMayBeFollowed(uint32_t linkOwner, uint32_t folderOwner, uint32_t user) {
  return linkOwner == user || linkOwner == folderOwner;
}

// Why a walk through links stopped short: the link the rule refused (where
// it stands, where it points, whose it is), or a loop.
struct LinkStop {
  std::string path, pointsTo, folder;
  uint32_t owner = 0;
  bool loop = false;
};

// The file a host path stands for through every link on the way, each of
// which must pass LinkMayBeFollowed; *target is empty when the last link
// points nowhere. Returns 0 or a DOS code: 5 for a refused link, 3 for a
// loop of links, either described in *stop when given.
int FollowLinks(const std::string& path, std::string* target, LinkStop* stop = nullptr);
