#include "viewer/view_options.h"

#include "common/command_line.h"

std::string ViewUsage(bool withPictures) {
  std::string text =
      "Usage: vornedal-view [-C DIR] [--html [--no-footer] | --ansi [--no-sauce]] [-o OUTPUT]\n"
      "                     [FILE]\n";
  if (withPictures) text += "  or:  vornedal-view --png PICTURE [FILE]\n";
  text +=
      "Shows a bulletin with pipe colour codes as a caller sees it: codes applied\n"
      "as colours, code page 437 as UTF-8. With no FILE, or when FILE is -, reads\n"
      "standard input.\n"
      "\n"
      "  --html           write a standalone HTML page instead\n"
      "  --no-footer      with --html: no line under the box saying when it was made\n"
      "  --ansi           write an ANSI file instead (CP437, codes as ANSI colours,\n"
      "                   a SAUCE record at the end)\n"
      "  --no-sauce       with --ansi: leave the SAUCE record out\n"
      "  -o, --output=OUTPUT\n"
      "                   write to OUTPUT instead of standard output; a file there\n"
      "                   is replaced only by a whole, finished output (a failure\n"
      "                   leaves it as it was), a device or FIFO is written into\n";
  if (withPictures)
    text +=
        "  --png PICTURE    write the bulletin as a PC screen shows it to the PNG\n"
        "                   file PICTURE (IBM VGA font, 9x16 pixels a character),\n"
        "                   replaced as OUTPUT is; - is standard output\n";
  text +=
      "  -C DIR, --directory=DIR\n"
      "                   work in DIR, as if started there (FILE and OUTPUT too\n"
      "                   are relative to it)\n"
      "  --help           show this help and exit\n"
      "  --version        show the version and exit\n"
      "\n"
      "Run as root, it reads FILE and writes OUTPUT for whom vornedal would: root's\n"
      "files as root, another user's as that user, and refuses a file or folder\n"
      "others may write (see vornedal(1)). A FILE over 16 MiB is refused";
  text += withPictures ? ", and so is a picture over 1000 rows (16000 pixels).\n"
                       : ".\n";
  text +=
      "\n"
      "Exit status: 0 on success, 1 when FILE cannot be read or the output cannot\n"
      "be written, 2 for a wrong command line, 3 when FILE is too large";
  text += withPictures ? " or its\npicture too tall" : "";
  text += ", 5 when a run as root refuses\nFILE or OUTPUT, 66 when DIR cannot be entered.\n";
  return text;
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

// The name an option takes: attached to it from position at, or (at 0) the
// next argument. Returns "" or the message.
std::string TakeName(const std::vector<std::string>& args, size_t* i, size_t at,
                     const std::string& missing, const std::string& noun, std::string* field) {
  std::string name;
  if (at)
    name = args[*i].substr(at);
  else if (*i + 1 < args.size())
    name = args[++*i];
  if (name.empty()) return missing;
  if (!field->empty() && *field != name)
    return "only one " + noun + " can be written, got '" + *field + "' and '" + name + "'";
  *field = name;
  return "";
}

}  // namespace

std::string ParseViewOptions(const std::vector<std::string>& args, ViewOptions* out) {
  bool haveFile = false, haveMode = false, onlyFiles = false, noSauce = false, noFooter = false;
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
      } else if (arg == "--no-footer") {
        noFooter = true;
      } else if (std::string error; TakeFolderOption(args, &i, &out->folders, &error)) {
        if (!error.empty()) return error;
      } else if (arg.rfind("-o", 0) == 0 || arg == "--output" || arg.rfind("--output=", 0) == 0) {
        size_t at = arg == "-o" || arg == "--output" ? 0 : arg[1] == 'o' ? 2 : 9;
        std::string error = TakeName(args, &i, at, "-o needs the name of the file to write",
                                     "output", &out->outputFile);
        if (!error.empty()) return error;
      } else if (arg == "--html") {
        mode = ViewMode::kHtml;
      } else if (arg == "--ansi") {
        mode = ViewMode::kAnsi;
      } else if (arg == "--png" || arg.rfind("--png=", 0) == 0) {
        mode = ViewMode::kPng;
        std::string error = TakeName(args, &i, arg == "--png" ? 0 : 6,
                                     "--png needs the name of the picture to write", "picture",
                                     &out->pngFile);
        if (!error.empty()) return error;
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
  if (noFooter) {
    if (out->mode != ViewMode::kHtml) return "--no-footer goes with --html";
    out->footer = false;
  }
  // The picture has its own name.
  if (!out->outputFile.empty() && out->mode == ViewMode::kPng)
    return "-o and --png cannot be combined; --png names its picture";
  return "";
}
