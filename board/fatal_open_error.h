#pragma once

#include <string_view>

#include "board/history.h"
#include "common/settings.h"

class Console;

// The inputs the run cannot go without, each with the status the run ends
// with when it cannot be opened.
struct NeededInput {
  std::string_view name;
  int status;
};
inline constexpr NeededInput kNeededInputs[] = {
    {kSettingsFileName, 1}, {"CONFIG.TG", 2}, {kHistoryFileName, kHistoryOpenStatus}};

// The report for a needed input (one of kNeededInputs) that cannot be
// opened; ends the program with its status by throwing ProgramExit.
[[noreturn]] void FatalOpenError(Console& console, std::string_view name);
