// Host words only POSIX has (host_words-posix.cc): owners, modes and the
// commands that change them.
#pragma once

#include <string>
#include <vector>

class DiskInterface;

// A user's or group's name, or its number when it has none.
std::string UserName(unsigned uid);
std::string GroupName(unsigned gid);

// The host path as a command pasted in any folder needs it: absolute.
std::string AbsolutePath(DiskInterface& disk, const std::string& path);

// Who may use an entry: "mode 0640, owner bbs, group bbs" ("" when it
// cannot be looked at).
std::string OwnerWords(DiskInterface& disk, const std::string& path);

// How the user running this gets the access bits ("r", "rw", "rx", "wx")
// to the entry at path, each line naming who must run its command:
// themselves where they can, its owner, else root, never root first.
std::vector<std::string> AccessFix(DiskInterface& disk, const std::string& path,
                                   const std::string& bits);
