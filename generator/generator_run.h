// The generator's one straight pass, from the settings to "Done!".
#pragma once

#include "board/board_steps.h"

class Console;
class DiskInterface;

// The run's records, one of each, all zero at start; each step fills one.
using GeneratorRecords = BoardRecords;

// The run itself; ends early by throwing IoError or ProgramExit.
void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& records);
