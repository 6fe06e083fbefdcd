// Small texts about the host for the check's report.
#pragma once

#include <string>

// The path as one word of a shell command line.
std::string ShellWord(const std::string& s);

// A user's or group's name, or its number when it has none.
std::string UserName(unsigned uid);
std::string GroupName(unsigned gid);

// A DOS code with what it means: "5 (access denied)".
std::string DosCodeWords(int code);
