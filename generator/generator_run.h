// The generator's one straight pass, from the settings to "Done!".
#pragma once

#include "common/settings.h"

class Console;
class DiskInterface;

// The run's records, one of each, all zero at start; each step fills one.
struct GeneratorRecords {
  BulletinSettings settings;
};

void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings);

// The run itself; ends early by throwing IoError or ProgramExit.
void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& records);
