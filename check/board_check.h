// A run of vornedal up to the bulletin, walking the board's own steps on a
// disk that refuses every write, and what it found on the way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/avoid_list.h"
#include "board/board_steps.h"
#include "board/file_scan.h"
#include "check/bulletin_target.h"
#include "check/checked_areas.h"
#include "check/file_state.h"

class DiskInterface;

// An avoid entry equal to no area's list name.
struct MissedAvoidEntry {
  int number;  // from 1, in file order
  std::string entry;
  AvoidNearMiss nearMiss;
  std::string runSays;  // the notice a run not watched gives for it
};

struct BoardCheck {
  // The files of the run's steps in the order it opens them, up to
  // FAREAS.DAT; each area's list is in areas.
  std::vector<FileState> files;
  BoardRecords records;
  ScanReport scan;  // the ranked files' areas
  CheckedAreas areas;
  // How far the run came: the steps below each ran to their end.
  bool settingsRead = false, systemRead = false, historyRead = false, avoidRead = false,
       scanned = false;
  bool avoidListOpened = false;
  uint64_t historyDays = 0;
  std::optional<BulletinTarget> bulletin;
  int status = 0;                    // what vornedal would end with
  std::string why;                   // that status in words
  std::vector<std::string> refused;  // writes the run tried; always empty
  std::vector<std::string> drives;   // how this host maps the names' drive letters
  std::string runsAs;                // who the run works as here (board_owner.h); may be empty
  std::vector<MissedAvoidEntry> missedAvoid;
};

// Works in the current directory, as vornedal does.
BoardCheck CheckBoard(DiskInterface& disk);
