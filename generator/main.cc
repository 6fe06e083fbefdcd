// vornedal: writes the statistics bulletin. Arguments are ignored, except
// --help or --version alone.
#include <cstdio>

#include "common/console.h"
#include "common/console_flushing_disk.h"
#include "common/disk_interface.h"
#include "common/help_or_version.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "generator/generator_run.h"

namespace {

constexpr char kUsage[] =
    "Usage: vornedal\n"
    "Writes the statistics bulletin of a Telegard 3.0 board. Run it in the folder\n"
    "that holds VORNEDAL.CFG; it takes no arguments and ignores any it is given.\n"
    "Without a terminal it prints nothing unless something needs a look.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the bulletin was written; 1, 2 or 3 when VORNEDAL.CFG,\n"
    "CONFIG.TG or HISTORY.DAT cannot be opened; 255 when broken off with Ctrl-C;\n"
    "any other, the code of a failed file operation. See vornedal(1).\n";

}  // namespace

int main(int argc, char** argv) {
  UseBinaryStandardStreams();
  if (auto status = AnswerHelpOrVersion(argc, argv, "vornedal", kUsage)) return *status;
  InstallSignalHandlers();
  static GeneratorRecords records;
  std::unique_ptr<Console> console = OpenQuietConsole("vornedal");
  ConsoleFlushingDisk disk(RealDisk(), *console);
  return RunProgram(*console, [&] { RunGenerator(*console, disk, records); }, stdout);
}
