// vornedal-view: shows a bulletin as a caller sees it, or exports it as an
// HTML page, an ANSI file or a PNG picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/disk_interface.h"
#include "common/standard_streams.h"
#include "common/version.h"
#include "viewer/ansi_file.h"
#include "viewer/export_date.h"
#include "viewer/html_page.h"
#include "viewer/png_picture.h"
#include "viewer/read_input.h"
#include "viewer/sauce_record.h"
#include "viewer/terminal_text.h"
#include "viewer/view_lines.h"
#include "viewer/view_options.h"

namespace {

// The last component of a name as given, for the page's title.
std::string BaseName(const std::string& name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
}

// The ANSI export, with its SAUCE record unless asked not to.
std::string AnsiExport(const std::vector<ViewLine>& lines, const ViewOptions& options,
                       const std::string& title) {
  std::string ansi = AnsiFile(lines);
  if (!options.sauce) return ansi;
  SauceInfo info;
  info.title = SauceTitle(title);
  info.date = ExportDate(options.file);
  info.lines = static_cast<uint16_t>(lines.size() > 65535 ? 65535 : lines.size());
  return WithSauce(ansi, info);
}

bool WriteStandardOutput(const std::string& out) {
  if (std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0)
    return true;
  std::fprintf(stderr, "vornedal-view: write error: %s\n", std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  ViewOptions options;
  std::string error = ParseViewOptions(std::vector<std::string>(argv + 1, argv + argc), &options);
  if (!error.empty()) {
    std::fprintf(stderr, "vornedal-view: %s\nTry 'vornedal-view --help' for more information.\n",
                 error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(kViewUsage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("vornedal-view %s\n", kVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.mode == ViewMode::kPng && !kHavePngPicture) {
    std::string why = PngPicture("", nullptr);
    std::fprintf(stderr, "vornedal-view: --png: %s\n", why.c_str());
    return 2;
  }

  bool fromStdin = options.file == "-";
  std::string bytes;
  int code =
      fromStdin ? ReadStandardInput(&bytes) : ReadWholeFile(RealDisk(), options.file, &bytes);
  if (code) {
    std::fprintf(stderr, "vornedal-view: %s: %s\n",
                 fromStdin ? "standard input" : options.file.c_str(),
                 FailureText(code, !fromStdin && NamesAFolder(options.file)).c_str());
    return 1;
  }

  std::vector<ViewLine> lines = SplitViewLines(bytes);
  std::string title = fromStdin ? "VORNEDAL bulletin" : BaseName(options.file);
  std::string out;
  switch (options.mode) {
    case ViewMode::kTerminal: out = TerminalText(lines); break;
    case ViewMode::kAnsi: out = AnsiExport(lines, options, title); break;
    case ViewMode::kHtml: out = HtmlPage(lines, title); break;
    case ViewMode::kPng: {
      std::string why = PngPicture(AnsiExport(lines, options, title), &out);
      if (!why.empty()) {
        std::fprintf(stderr, "vornedal-view: %s: %s\n", options.pngFile.c_str(), why.c_str());
        return 1;
      }
      if (options.pngFile == "-") break;
      // Whole or not at all: a web server never serves half a picture. A
      // device or FIFO (/dev/stdout, /dev/null) is written into, not replaced.
      if (int failed = RealDisk().WriteOutput(options.pngFile, out)) {
        std::fprintf(stderr, "vornedal-view: %s: %s\n", options.pngFile.c_str(),
                     FailureText(failed, NamesAFolder(options.pngFile)).c_str());
        return 1;
      }
      return 0;
    }
  }
  return WriteStandardOutput(out) ? 0 : 1;
}
