// vornedal-view: shows a bulletin as a caller sees it, or exports it as an
// HTML page, an ANSI file or a PNG picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/disk_interface.h"
#include "common/program.h"
#include "common/standard_streams.h"
#include "common/terminal_safe.h"
#include "common/version.h"
#include "viewer/png_picture.h"
#include "viewer/read_input.h"
#include "viewer/view_options.h"
#include "viewer/view_run.h"

namespace {

// The terminal view is text for whatever shows it; the exports are bytes.
bool WriteStandardOutput(const std::string& out, bool text) {
  if (text ? WriteStandardOutputText(out)
           : std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0)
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
                 TerminalSafe(error, QuotedBytes::kUtf8).c_str());
    return kViewWrongUsage;
  }
  if (options.help) {
    std::fputs(ViewUsage(kHavePngPicture).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) {
    std::printf("vornedal-view %s\n", kVersion);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Into the board's folder first; run as root, the disk then reads and
  // writes for whom the rule of board_owner.h says.
  if (auto status = StartInBoardFolder(options.folders, "vornedal-view")) return *status;
  ViewHost host{RealDisk(),
                [](std::string* out, size_t limit) { return ReadStandardInput(out, limit); },
                static_cast<int64_t>(std::time(nullptr))};
  ViewResult r = RunView(host, options);
  std::fputs(r.err.c_str(), stderr);
  if (r.status) return r.status;
  return WriteStandardOutput(r.out, options.mode == ViewMode::kTerminal) ? kViewDone : kViewFailed;
}
