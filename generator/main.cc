// vornedal: writes the statistics bulletin. Arguments are ignored.
#include <cstdio>

#include "common/console.h"
#include "common/disk_interface.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "generator/generator_run.h"

int main() {
  UseBinaryStandardStreams();
  InstallSignalHandlers();
  static GeneratorRecords records;
  std::unique_ptr<Console> console = OpenConsole();
  return RunProgram(*console, [&] { RunGenerator(*console, RealDisk(), records); }, stdout);
}
