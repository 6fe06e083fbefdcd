// vornedal-config: the full-screen editor of VORNEDAL.CFG. Arguments are
// ignored, except --help or --version alone.
#include <cstdio>

#include "common/console.h"
#include "common/console_flushing_disk.h"
#include "common/disk_interface.h"
#include "common/help_or_version.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "editor/editor_run.h"

namespace {

constexpr char kUsage[] =
    "Usage: vornedal-config\n"
    "Edits VORNEDAL.CFG, the settings of vornedal, in the current folder on a\n"
    "screen of 80 by 25, and creates it with the default values when it cannot\n"
    "be opened. Takes no arguments and ignores any it is given.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when saved; 2 when VORNEDAL.CFG was removed before the save;\n"
    "255 when broken off with Ctrl-C; any other, the code of a failed file\n"
    "operation. See vornedal-config(1).\n";

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  if (auto status = AnswerHelpOrVersion(argc, argv, "vornedal-config", kUsage)) return *status;
  InstallSignalHandlers();
  static BulletinSettings settings;
  std::unique_ptr<Console> console = OpenConsole();
  ConsoleFlushingDisk disk(RealDisk(), *console);
  return RunProgram(*console, [&] { RunEditor(*console, disk, settings); }, stdout);
}
