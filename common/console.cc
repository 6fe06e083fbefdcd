#include "common/console.h"

#include "common/program.h"
#include "common/signals.h"

void Console::CheckBreak() {
  if (!BreakRequested()) return;
  ClearBreak();
  DiscardTypeahead();
  DoWrite("^C\r\n");
  throw ProgramExit{255};
}
