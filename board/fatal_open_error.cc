/*
 * Finds the exit status for the named input, writes the error report, then throws ProgramExit, so
 * callers need no return path.
 */
#include "board/fatal_open_error.h"

#include <string>

#include "common/console.h"
#include "common/program.h"
#include "common/version.h"

void FatalOpenError(Console& console, std::string_view name) {
  // Stays 0 unless name equals a table entry exactly.
  int status = 0;
  for (const NeededInput& n : kNeededInputs)
    if (n.name == name) status = n.status;
  console.StartReport();
  console.EndLine();
  console.Write("VORNEDAL v");
  console.Write(kVersion);
  console.Write(" - Error");
  console.EndLine();
  console.Write("Error accessing ");
  console.Write(name);
  console.EndLine();
  throw ProgramExit{status};
}
