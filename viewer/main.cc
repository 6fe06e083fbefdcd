// vornedal-view: shows a bulletin as a caller sees it, or exports it as an
// HTML page or an ANSI file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/disk_interface.h"
#include "common/standard_streams.h"
#include "common/version.h"
#include "viewer/ansi_file.h"
#include "viewer/html_page.h"
#include "viewer/read_input.h"
#include "viewer/terminal_text.h"
#include "viewer/view_lines.h"
#include "viewer/view_options.h"

namespace {

// The last component of a name as given, for the page's title.
std::string BaseName(const std::string& name) {
  size_t cut = name.find_last_of("/\\");
  return cut == std::string::npos ? name : name.substr(cut + 1);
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

  bool from_stdin = options.file == "-";
  std::string bytes;
  int code =
      from_stdin ? ReadStandardInput(&bytes) : ReadWholeFile(RealDisk(), options.file, &bytes);
  if (code) {
    std::fprintf(stderr, "vornedal-view: %s: %s\n",
                 from_stdin ? "standard input" : options.file.c_str(),
                 ReadFailureText(code).c_str());
    return 1;
  }

  std::vector<ViewLine> lines = SplitViewLines(bytes);
  std::string out;
  switch (options.mode) {
    case ViewMode::kTerminal: out = TerminalText(lines); break;
    case ViewMode::kAnsi: out = AnsiFile(lines); break;
    case ViewMode::kHtml:
      out = HtmlPage(lines, from_stdin ? "VORNEDAL bulletin" : BaseName(options.file));
      break;
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "vornedal-view: write error: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
