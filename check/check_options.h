// The check's command line: the shared one (-C DIR, --help, --version) and
// the folder as an operand, [DIR], entered after those of -C.
#pragma once

#include <string>
#include <vector>

struct CheckOptions {
  enum Action { kCheck, kHelp, kVersion, kUsageError } action = kCheck;
  std::vector<std::string> folders;  // to enter in turn; none for the current directory
  std::string error;                 // for kUsageError: what was not understood
};

CheckOptions ParseCheckOptions(const std::vector<std::string>& args);

inline constexpr char kCheckUsage[] = "usage: vornedal-check [-C DIR] [DIR]";
