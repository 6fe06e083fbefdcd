// vornedal-config: the full-screen editor of VORNEDAL.CFG. It takes -C DIR,
// --help and --version; any other argument is ignored with a word on
// standard error.
#include <cstdio>

#include "common/console.h"
#include "common/console_flushing_disk.h"
#include "common/disk_interface.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "editor/editor_run.h"

namespace {

constexpr char kName[] = "vornedal-config";

constexpr char kUsage[] =
    "Usage: vornedal-config [-C DIR]\n"
    "Edits VORNEDAL.CFG, the settings of vornedal, in DIR or the current folder,\n"
    "on a screen of 80 by 25, and creates it with the default values when it\n"
    "cannot be opened. Run as root in a folder of another user, it becomes that\n"
    "user, with the user's own groups, before it opens VORNEDAL.CFG, so the file\n"
    "it creates is theirs. Other arguments are ignored, each with a line on\n"
    "standard error.\n"
    "\n"
    "  -C DIR, --directory=DIR  run in DIR, as if started there\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "Exit status: 0 when saved; 2 when VORNEDAL.CFG was removed before the save;\n"
    "5 when a run as root refuses the folder or cannot become its owner; 64 for\n"
    "-C without DIR; 66\n"
    "when DIR cannot be entered; 255 when broken off with Ctrl-C; any other, the\n"
    "code of a failed file operation. See vornedal-config(1).\n";

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  if (auto status = StartWithoutOperands(argc, argv, kName, kUsage)) return *status;
  InstallSignalHandlers();
  static BulletinSettings settings;
  std::unique_ptr<Console> console = OpenConsole();
  ConsoleFlushingDisk disk(RealDisk(), *console);
  return RunProgram(*console, [&] { RunEditor(*console, disk, settings); }, stdout);
}
