// vornedal-history's run: the board read once through a disk that writes
// only the outputs asked for, then each output put in place whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "history/history_board.h"
#include "history/history_options.h"

class Console;
class DiskInterface;

// Takes bytes for standard output; false when they cannot be written.
using StandardOutput = std::function<bool(std::string_view bytes)>;

// now: seconds since 1970, the time the outputs say they were made. Ends
// early by throwing IoError (a failed read or write: its code) or
// ProgramExit (1 to 3, a file that cannot be opened; 255, the break key).
void RunHistory(Console& console, DiskInterface& disk, const HistoryOptions& options,
                HistoryBoard& board, int64_t now, const StandardOutput& toStandardOutput);
