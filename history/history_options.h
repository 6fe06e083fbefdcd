// vornedal-history's command line.
#pragma once

#include <string>
#include <vector>

// One chart of the web page, alone (--svg KIND=FILE).
struct SvgOutput {
  std::string kind, file;
};

struct CommandLine;

struct HistoryOptions {
  bool usageError = false;
  std::string bulletin, html, csv, json;  // "" when not asked; "-" is standard output
  std::vector<SvgOutput> svgs;
  std::string error;  // when usageError: what was not understood

  bool AnyOutput() const {
    return !bulletin.empty() || !html.empty() || !csv.empty() || !json.empty() || !svgs.empty();
  }
  // An output goes to standard output ("-"), or the summary does.
  bool UsesStandardOutput() const {
    for (const std::string* f : {&bulletin, &html, &csv, &json})
      if (*f == "-") return true;
    for (const SvgOutput& s : svgs)
      if (s.file == "-") return true;
    return !AnyOutput();
  }
};

// The outputs among the operands of the shared command line (which took
// -C, --help and --version); kinds: the KINDs --svg accepts.
HistoryOptions ParseHistoryOptions(const CommandLine& line, const std::vector<std::string>& kinds);

inline constexpr char kHistoryUsage[] =
    "usage: vornedal-history [-C DIR] [--bulletin FILE] [--html FILE]\n"
    "                        [--svg KIND=FILE]... [--csv FILE] [--json FILE]";
