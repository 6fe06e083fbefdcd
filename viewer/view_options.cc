#include "viewer/view_options.h"

const char kViewUsage[] =
    "Usage: vornedal-view [--html | --ansi [--no-sauce] | --png PICTURE] [FILE]\n"
    "Shows a bulletin with pipe colour codes as a caller sees it: codes applied\n"
    "as colours, code page 437 as UTF-8. With no FILE, or when FILE is -, reads\n"
    "standard input.\n"
    "\n"
    "  --html           write a standalone HTML page instead\n"
    "  --ansi           write an ANSI file instead (CP437, codes as ANSI colours,\n"
    "                   a SAUCE record at the end)\n"
    "  --no-sauce       with --ansi: leave the SAUCE record out\n"
    "  --png PICTURE    write the bulletin as a PC screen shows it to the PNG\n"
    "                   file PICTURE (IBM VGA font, 9x16 pixels a character)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 when FILE cannot be read or the output cannot\n"
    "be written, 2 for a wrong command line.\n";

std::string ViewUsage(bool havePng) {
  std::string usage = kViewUsage;
  if (havePng) return usage;
  const std::string inSynopsis = " | --png PICTURE";
  if (size_t at = usage.find(inSynopsis); at != std::string::npos) usage.erase(at, inSynopsis.size());
  // The option's lines: its own and those of its description after it.
  size_t begin = usage.find("\n  --png ");
  if (begin != std::string::npos) {
    size_t end = usage.find("\n  --", begin + 1);
    usage.erase(begin, end == std::string::npos ? std::string::npos : end - begin);
  }
  return usage;
}

namespace {

const char* ModeOption(ViewMode mode) {
  switch (mode) {
    case ViewMode::kHtml: return "--html";
    case ViewMode::kAnsi: return "--ansi";
    case ViewMode::kPng: return "--png";
    default: return "";
  }
}

}  // namespace

std::string ParseViewOptions(const std::vector<std::string>& args, ViewOptions* out) {
  bool haveFile = false, haveMode = false, onlyFiles = false, noSauce = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!onlyFiles && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        onlyFiles = true;
        continue;
      }
      ViewMode mode = ViewMode::kTerminal;
      if (arg == "--help") {
        out->help = true;
      } else if (arg == "--version") {
        out->version = true;
      } else if (arg == "--no-sauce") {
        noSauce = true;
      } else if (arg == "--html") {
        mode = ViewMode::kHtml;
      } else if (arg == "--ansi") {
        mode = ViewMode::kAnsi;
      } else if (arg == "--png" || arg.rfind("--png=", 0) == 0) {
        mode = ViewMode::kPng;
        std::string name;
        if (arg != "--png") {
          name = arg.substr(6);
        } else if (i + 1 < args.size()) {
          name = args[++i];
        }
        if (name.empty()) return "--png needs the name of the picture to write";
        if (!out->pngFile.empty() && out->pngFile != name)
          return "only one picture can be written, got '" + out->pngFile + "' and '" + name + "'";
        out->pngFile = name;
      } else {
        return "unknown option '" + arg + "'";
      }
      if (mode != ViewMode::kTerminal) {
        if (haveMode && mode != out->mode)
          return std::string(ModeOption(out->mode)) + " and " + ModeOption(mode) +
                 " cannot be combined";
        out->mode = mode;
        haveMode = true;
      }
      continue;
    }
    if (haveFile) return "only one file can be shown, got '" + out->file + "' and '" + arg + "'";
    out->file = arg;
    haveFile = true;
  }
  if (noSauce) {
    if (out->mode != ViewMode::kAnsi) return "--no-sauce goes with --ansi";
    out->sauce = false;
  }
  return "";
}
