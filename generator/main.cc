// vornedal: writes the statistics bulletin. It takes -C DIR, --help and
// --version; any other argument is ignored with a word on standard error.
#include <cstdio>

#include "common/console.h"
#include "common/console_flushing_disk.h"
#include "common/disk_interface.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "generator/generator_run.h"

namespace {

constexpr char kName[] = "vornedal";

constexpr char kUsage[] =
    "Usage: vornedal [-C DIR]\n"
    "Writes the statistics bulletin of a Telegard 3.0 board, in the folder that\n"
    "holds VORNEDAL.CFG: DIR, or the current folder. Run as root, it works as\n"
    "root only on files root alone controls, and becomes the user who controls\n"
    "them at the first file or folder of theirs on the way. Other arguments are\n"
    "ignored, each with a line on standard error. Without a terminal it prints\n"
    "nothing unless something needs a look.\n"
    "\n"
    "  -C DIR, --directory=DIR  run in DIR, as if started there\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "Exit status: 0 when the bulletin was written; 1, 2 or 3 when VORNEDAL.CFG,\n"
    "CONFIG.TG or HISTORY.DAT cannot be opened; 5 when a run as root refuses a\n"
    "file or folder that others may write, or cannot become its owner; 64 for -C\n"
    "without DIR; 66 when DIR cannot be entered; 255\n"
    "when broken off with Ctrl-C; any other, the code of a failed file\n"
    "operation. See vornedal(1).\n";

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  if (auto status = StartWithoutOperands(argc, argv, kName, kUsage)) return *status;
  InstallSignalHandlers();
  static GeneratorRecords records;
  std::unique_ptr<Console> console = OpenQuietConsole(kName);
  ConsoleFlushingDisk disk(RealDisk(), *console);
  return RunProgram(*console, [&] { RunGenerator(*console, disk, records); }, stdout);
}
