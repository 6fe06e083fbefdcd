#include "common/help_or_version.h"

#include <cstdio>
#include <cstring>

#include "common/version.h"

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv, const char* name,
                                       const char* usage) {
  if (argc != 2) return std::nullopt;
  if (std::strcmp(argv[1], "--help") == 0)
    std::fputs(usage, stdout);
  else if (std::strcmp(argv[1], "--version") == 0)
    std::printf("%s %s\n", name, kVersion);
  else
    return std::nullopt;
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
