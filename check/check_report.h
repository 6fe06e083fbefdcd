// The check's report: plain text, in the order the run works, ending with the
// line that tells the exit status and why.
#pragma once

#include <string>

#include "check/board_check.h"

// folder: where the check ran, as shown in the heading. colour: ANSI colours
// for a terminal.
std::string CheckReport(const BoardCheck& check, const std::string& folder, bool colour);

// The last line alone, without colour or line end.
std::string StatusLine(const BoardCheck& check);
