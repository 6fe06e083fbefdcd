#include "common/console.h"

#include "common/io_error.h"
#include "common/signals.h"

void Console::CheckBreak() {
  if (BreakRequested()) EndWithBreak();
}

void Console::EndWithBreak() {
  ClearBreak();
  StartReport();
  DiscardTypeahead();
  DoWrite("^C\r\n");
  throw ProgramExit{255};
}
