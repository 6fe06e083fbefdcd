#pragma once

#include <string_view>

class Console;

// The report for a needed input that cannot be opened; ends the program
// with status (1 to 3) by throwing ProgramExit.
[[noreturn]] void FatalOpenError(Console& console, std::string_view name, int status);
