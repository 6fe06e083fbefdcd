/*
 * Runs the board's reads in the fixed order of kBoardSteps, each step filling its part of one
 * shared BoardRecords. The order matters because later steps use earlier results: the settings
 * give the path of the system configuration and the name of the avoid file, and the system
 * configuration gives the data path for the history and the scan.
 */
#include "board/board_steps.h"

#include "board/fatal_open_error.h"
#include "common/record_file.h"

void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings) {
  RecordFile file;
  if (file.Open(disk, kSettingsFileName, kSettingsSize, "LoadSettings") != 0)
    FatalOpenError(console, kSettingsFileName);
  file.Read(settings.bytes.data());
  file.Close();
}

namespace {

void ReadStep(BoardStep step, Console& console, DiskInterface& disk, BoardRecords& r,
              const BoardWalk& walk) {
  switch (step) {
    case BoardStep::kSettings:
      return LoadSettings(console, disk, r.settings);
    case BoardStep::kSystem:
      return LoadSystemConfig(console, disk, r.settings.configPath(), r.system);
    case BoardStep::kHistory:
      // A given history function replaces LoadHistory entirely, so filling today, totals and
      // speeds is then left to it.
      if (walk.history) return walk.history();
      return LoadHistory(console, disk, r.system.dataPath, r.today, r.totals, r.speeds);
    case BoardStep::kAvoidList:
      return LoadAvoidList(console, disk, r.settings.avoidFile(), r.avoid);
    case BoardStep::kScan:
      return ScanFileAreas(console, disk, r.system.dataPath, r.avoid, r.top, walk.scan);
  }
}

}  // namespace

void WalkBoard(Console& console, DiskInterface& disk, BoardRecords& records,
               const BoardWalk& walk) {
  for (BoardStep step : kBoardSteps) {
    if (walk.before) walk.before(step);
    ReadStep(step, console, disk, records, walk);
    if (walk.after) walk.after(step);
    // Tested after the hooks, so the last step still gets its after call.
    if (step == walk.last) return;
  }
}

std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings) {
  return system.bulletinDir + settings.outputFile();
}
