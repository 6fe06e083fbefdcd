// The check's report: plain text, in the order the run works, ending with the
// line that tells the exit status and why.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "check/board_check.h"

// folder: where the check ran, as shown in the heading. colour: ANSI colours
// for a terminal.
std::string CheckReport(const BoardCheck& check, const std::string& folder, bool colour);
// The same report handed to put piece by piece as it is made, so a report
// of any length is never held whole.
using ReportSink = std::function<void(std::string_view piece)>;
void CheckReport(const BoardCheck& check, const std::string& folder, bool colour,
                 const ReportSink& put);

// The last line alone, without colour or line end.
std::string StatusLine(const BoardCheck& check);
