// Small texts about the host for the check's report.
#pragma once

#include <string>
#include <vector>

// The path as one word of a command line of the host's shell.
std::string ShellWord(const std::string& s);

// A DOS code with what it means: "5 (access denied)".
std::string DosCodeWords(int code);

// How the drive letters of these DOS names are found on this host, one line
// each. None on POSIX, where each file's host path shows the "C:" link.
class DiskInterface;
std::vector<std::string> DriveMappings(DiskInterface& disk, const std::vector<std::string>& dosNames);
