// The generator's one straight pass, from the settings to "Done!".
#pragma once

#include "common/settings.h"
#include "board/avoid_list.h"
#include "board/file_scan.h"
#include "board/history.h"
#include "board/speed_buckets.h"
#include "board/system_config.h"

class Console;
class DiskInterface;

// The run's records, one of each, all zero at start; each step fills one.
struct GeneratorRecords {
  BulletinSettings settings;
  SystemConfig system;
  HistoryRecord today;  // the last record read
  HistoryTotals totals;
  SpeedBuckets speeds;
  AvoidList avoid;
  TopFiles top;
};

void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings);

// The run itself; ends early by throwing IoError or ProgramExit.
void RunGenerator(Console& console, DiskInterface& disk, GeneratorRecords& records);
