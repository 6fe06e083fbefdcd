#include "check/check_options.h"

#include "common/command_line.h"

CheckOptions ParseCheckOptions(const std::vector<std::string>& args) {
  CommandLine line = ParseCommandLine(args);
  CheckOptions o;
  switch (line.action) {
    case CommandLine::kHelp:
      return {CheckOptions::kHelp, {}, ""};
    case CommandLine::kVersion:
      return {CheckOptions::kVersion, {}, ""};
    case CommandLine::kUsageError:
      return {CheckOptions::kUsageError, {}, line.error};
    case CommandLine::kRun:
      break;
  }
  o.folders = line.folders;
  int dirs = 0;
  for (const CommandLine::Operand& a : line.operands) {
    if (a.option) return {CheckOptions::kUsageError, {}, "unknown option " + a.text};
    if (++dirs > 1 || a.text.empty())
      return {CheckOptions::kUsageError, {},
              a.text.empty() ? "an empty folder name" : "more than one folder"};
    o.folders.push_back(a.text);
  }
  return o;
}
