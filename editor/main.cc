// vornedal-config: the full-screen editor of VORNEDAL.CFG. Arguments are ignored.
#include <cstdio>

#include "common/console.h"
#include "common/disk_interface.h"
#include "common/program.h"
#include "common/signals.h"
#include "common/standard_streams.h"
#include "editor/editor_run.h"

int main() {
  UseBinaryStandardStreams();
  InstallSignalHandlers();
  static BulletinSettings settings;
  std::unique_ptr<Console> console = OpenConsole();
  return RunProgram(*console, [&] { RunEditor(*console, RealDisk(), settings); }, stdout);
}
