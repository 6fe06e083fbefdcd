// What vornedal-history reads: VORNEDAL.CFG, CONFIG.TG and HISTORY.DAT, as
// the board's steps read them, with the same reports and statuses, and
// HISTORY.DAT folded by day.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "board/history.h"
#include "board/system_config.h"
#include "common/settings.h"
#include "history/history_fold.h"

class Console;
class DiskInterface;

struct HistoryBoard {
  BulletinSettings settings;
  SystemConfig system;
  HistoryRecord last;  // the record read last; all zero for an empty file
  HistoryFold fold;
};

// One record as the fold took it.
struct FoldedRecord {
  uint64_t index;  // in file order, from 0
  std::span<const uint8_t> bytes;  // the record as stored
  std::string_view storedDate;
  const RecordFields& fields;  // its counters
  const std::optional<int>& day;
  std::string_view isoDate;  // YYYY-MM-DD, or empty without a day
  bool newDate;  // its stored date is not the record before's (true for the first)
};

// Called with each record in file order.
using RecordVisitor = std::function<void(const FoldedRecord& record)>;

// Ends by throwing ProgramExit (a file that cannot be opened: 1, 2 or 3) or
// IoError (100 for a short record, as vornedal) before visiting any record.
// HISTORY.DAT is opened once.
// kVisitOnly leaves board.fold as it is, for a run whose outputs need only
// the records (the CSV alone): the fold is most of the work of a long file.
enum class HistoryPass { kFold, kVisitOnly };
void LoadHistoryBoard(Console& console, DiskInterface& disk, HistoryBoard& board,
                      const RecordVisitor& visit = nullptr, HistoryPass pass = HistoryPass::kFold);

// HISTORY.DAT's step alone: finds today's record (last), then folds
// dataPath's HISTORY.DAT into fold (none: the records are only visited).
void ReadHistoryFile(Console& console, DiskInterface& disk, const std::string& dataPath,
                     HistoryRecord& last, HistoryFold* fold, const RecordVisitor& visit);
