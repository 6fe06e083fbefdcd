// Small texts about the host for the check's report.
#pragma once

#include <string>
#include <vector>

// The path as one word of a command line of the host's shell.
std::string ShellWord(const std::string& s);

// POSIX: a user's or group's name, or its number when it has none.
std::string UserName(unsigned uid);
std::string GroupName(unsigned gid);

// The host path as a command pasted in any folder needs it: absolute.
std::string AbsolutePath(const std::string& path);

// Who may use an entry: "mode 0640, owner bbs, group bbs" ("" when it
// cannot be looked at).
std::string OwnerWords(const std::string& path);

// How the user running this gets the access bits ("r", "rw", "rx", "wx")
// to the entry at path, each line naming who must run its command:
// themselves where they can, its owner, else root, never root first.
std::vector<std::string> AccessFix(const std::string& path, const std::string& bits);

// A DOS code with what it means: "5 (access denied)".
std::string DosCodeWords(int code);

// How the drive letters of these DOS names are found on this host, one line
// each. None on POSIX, where each file's host path shows the "C:" link.
std::vector<std::string> DriveMappings(const std::vector<std::string>& dosNames);
