// The check's command line: [DIR], --help, --version.
#pragma once

#include <string>
#include <vector>

struct CheckOptions {
  enum Action { kCheck, kHelp, kVersion, kUsageError } action = kCheck;
  std::string dir;    // "" for the current directory
  std::string error;  // for kUsageError: what was not understood
};

CheckOptions ParseCheckOptions(const std::vector<std::string>& args);

inline constexpr char kCheckUsage[] = "usage: vornedal-check [DIR]";
