// The run's reads of the board, one list of steps in their order: the
// generator, the check and the history all walk it.
#pragma once

#include <functional>
#include <string>

#include "board/avoid_list.h"
#include "board/file_scan.h"
#include "board/history.h"
#include "board/speed_buckets.h"
#include "board/system_config.h"
#include "common/settings.h"

class Console;
class DiskInterface;

// The records the steps fill, one of each, all zero at start.
struct BoardRecords {
  BulletinSettings settings;
  SystemConfig system;
  HistoryRecord today;  // the last record read
  HistoryTotals totals;
  SpeedBuckets speeds;
  AvoidList avoid;
  TopFiles top;
};

// In the order a run takes them: VORNEDAL.CFG, CONFIG.TG, HISTORY.DAT, the
// avoid list, then FAREAS.DAT and each .FB list.
enum class BoardStep { kSettings, kSystem, kHistory, kAvoidList, kScan };
inline constexpr BoardStep kBoardSteps[] = {BoardStep::kSettings, BoardStep::kSystem,
                                            BoardStep::kHistory, BoardStep::kAvoidList,
                                            BoardStep::kScan};

// How a program walks the steps: what it does around each, where it stops,
// and what it reads in place of a step's own reader.
struct BoardWalk {
  using Hook = std::function<void(BoardStep step)>;
  Hook before, after;  // each may be empty
  BoardStep last = BoardStep::kScan;
  // Reads HISTORY.DAT in place of LoadHistory (vornedal-history's fold).
  std::function<void()> history;
  ScanReport* scan = nullptr;  // what the scan did with each area, when wanted
};

// Reads VORNEDAL.CFG from the current folder; one that cannot be opened ends
// the run with status 1.
void LoadSettings(Console& console, DiskInterface& disk, BulletinSettings& settings);

// Each step from the first through walk.last. Ends early by throwing
// IoError or ProgramExit, as the step's reader does.
void WalkBoard(Console& console, DiskInterface& disk, BoardRecords& records,
               const BoardWalk& walk = {});

// Where the bulletin goes: bulletinDir + outputFile, no separator added.
std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings);
