#include "common/help_or_version.h"

#include <cstdio>

#include "common/command_line.h"
#include "common/version.h"

std::optional<int> AnswerHelpOrVersion(const CommandLine& line, const char* name,
                                       const char* usage) {
  if (line.action == CommandLine::kHelp)
    std::fputs(usage, stdout);
  else if (line.action == CommandLine::kVersion)
    std::printf("%s %s\n", name, kVersion);
  else
    return std::nullopt;
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
