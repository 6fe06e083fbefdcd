// vornedal-check: what vornedal would do in a folder, found out without
// writing anything, with the status vornedal would end with.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "check/board_check.h"
#include "check/check_options.h"
#include "check/check_report.h"
#include "common/board_owner.h"
#include "common/command_line.h"
#include "common/disk_interface.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "common/terminal_safe.h"
#include "common/version.h"

namespace {

constexpr char kName[] = "vornedal-check";

constexpr char kHelp[] =
    "usage: vornedal-check [-C DIR] [DIR]\n"
    "Shows what vornedal would read and write when started in DIR (default: the\n"
    "current folder, where VORNEDAL.CFG is), and why it would end as it would.\n"
    "Writes nothing. The exit status is the one vornedal would end with. Run as\n"
    "root, it becomes the user a run as root would become, at the same file, or\n"
    "refuses what the run would refuse, and says so near the top.\n"
    "\n"
    "  -C DIR, --directory=DIR  check in DIR, as if started there\n"
    "  --help                   show this text\n"
    "  --version                show the version\n";

constexpr int kBreakStatus = 255;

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
      std::printf("%s %s\n", kName, kVersion);
      return 0;
    case CheckOptions::kUsageError:
      std::fprintf(stderr, "%s: %s\n%s\n", kName, TerminalSafe(o.error, QuotedBytes::kUtf8).c_str(), kCheckUsage);
      return kUsageStatus;
    case CheckOptions::kCheck:
      break;
  }
  // The run's name: what the check says it refuses is what vornedal would.
  if (auto status = StartInBoardFolder(o.folders, kName)) return *status;
  StartRootRule("vornedal");
  // A break ends the check as it ends the run, but with the report so far.
  InstallSignalHandlers();
  BoardCheck check = CheckBoard(RealDisk());
  check.runsAs = DescribeRunIdentity();
  if (BreakRequested()) {
    check.status = kBreakStatus;
    check.why = "broken off with Ctrl-C: the check stopped before its end, the files above are "
                "what it found so far";
  }
  CheckReport(check, std::filesystem::current_path().string(), ColourWanted(),
              [](std::string_view piece) { WriteStandardOutputText(piece); });
  return check.status;
}
