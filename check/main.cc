// vornedal-check: what vornedal would do in a folder, found out without
// writing anything, with the status vornedal would end with.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "check/board_check.h"
#include "check/check_options.h"
#include "check/check_report.h"
#include "common/disk_interface.h"
#include "common/standard_streams.h"
#include "common/version.h"

namespace {

constexpr char kHelp[] =
    "usage: vornedal-check [DIR]\n"
    "Shows what vornedal would read and write when started in DIR (default: the\n"
    "current folder, where VORNEDAL.CFG is), and why it would end as it would.\n"
    "Writes nothing. The exit status is the one vornedal would end with.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

constexpr int kUsageStatus = 64, kNoFolderStatus = 66;

bool ColourWanted() {
  // Set at all, even empty, is a wish for no colour.
  return StandardOutputShowsColour() && std::getenv("NO_COLOR") == nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  CheckOptions o = ParseCheckOptions(std::vector<std::string>(argv + 1, argv + argc));
  switch (o.action) {
    case CheckOptions::kHelp:
      std::fputs(kHelp, stdout);
      return 0;
    case CheckOptions::kVersion:
      std::printf("vornedal-check %s\n", kVersion);
      return 0;
    case CheckOptions::kUsageError:
      std::fprintf(stderr, "vornedal-check: %s\n%s\n", o.error.c_str(), kCheckUsage);
      return kUsageStatus;
    case CheckOptions::kCheck:
      break;
  }
  std::error_code error;
  if (!o.dir.empty()) std::filesystem::current_path(o.dir, error);
  if (error) {
    std::fprintf(stderr, "vornedal-check: cannot enter %s: %s\n", o.dir.c_str(),
                 error.message().c_str());
    return kNoFolderStatus;
  }
  BoardCheck check = CheckBoard(RealDisk());
  std::string report = CheckReport(check, std::filesystem::current_path().string(), ColourWanted());
  WriteStandardOutputText(report);
  return check.status;
}
