// vornedal-history's command line.
#pragma once

#include <string>
#include <vector>

// One chart of the web page, alone (--svg KIND=FILE).
struct SvgOutput {
  std::string kind, file;
};

struct HistoryOptions {
  enum Action { kRun, kHelp, kVersion, kUsageError } action = kRun;
  std::string dir;  // -C DIR: "" for the current directory
  std::string bulletin, html, csv, json;  // "" when not asked; "-" is standard output
  std::vector<SvgOutput> svgs;
  std::string error;  // for kUsageError: what was not understood

  bool anyOutput() const {
    return !bulletin.empty() || !html.empty() || !csv.empty() || !json.empty() || !svgs.empty();
  }
};

// kinds: the KINDs --svg accepts.
HistoryOptions ParseHistoryOptions(const std::vector<std::string>& args,
                                   const std::vector<std::string>& kinds);

// -C DIR or -CDIR at args[i], for the programs that take a folder to work
// in: sets dir and advances i past it; false when args[i] is not one. An
// empty or missing DIR sets error.
bool TakeChangeDir(const std::vector<std::string>& args, size_t& i, std::string& dir,
                   std::string& error);

inline constexpr char kHistoryUsage[] =
    "usage: vornedal-history [-C DIR] [--bulletin FILE] [--html FILE]\n"
    "                        [--svg KIND=FILE]... [--csv FILE] [--json FILE]";
