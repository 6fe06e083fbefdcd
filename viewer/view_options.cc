#include "viewer/view_options.h"

const char kViewUsage[] =
    "Usage: vornedal-view [--html | --ansi] [FILE]\n"
    "Shows a bulletin with pipe colour codes as a caller sees it: codes applied\n"
    "as colours, code page 437 as UTF-8. With no FILE, or when FILE is -, reads\n"
    "standard input.\n"
    "\n"
    "  --html     write a standalone HTML page instead\n"
    "  --ansi     write an ANSI file instead (CP437, codes as ANSI colours)\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or the output cannot\n"
    "be written, 2 for a wrong command line.\n";

std::string ParseViewOptions(const std::vector<std::string>& args, ViewOptions* out) {
  bool have_file = false, have_mode = false, only_files = false;
  for (const std::string& arg : args) {
    if (!only_files && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        only_files = true;
        continue;
      }
      if (arg == "--help") {
        out->help = true;
      } else if (arg == "--version") {
        out->version = true;
      } else if (arg == "--html" || arg == "--ansi") {
        ViewMode mode = arg == "--html" ? ViewMode::kHtml : ViewMode::kAnsi;
        if (have_mode && mode != out->mode) return "--html and --ansi cannot be combined";
        out->mode = mode;
        have_mode = true;
      } else {
        return "unknown option '" + arg + "'";
      }
      continue;
    }
    if (have_file) return "only one file can be shown, got '" + out->file + "' and '" + arg + "'";
    out->file = arg;
    have_file = true;
  }
  return "";
}
