// The bulletin: a box of CP437 line characters with pipe colour codes, 22
// lines ending in CR LF. The same records always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings.h"
#include "common/bulletin_fields.h"
#include "board/file_scan.h"
#include "board/history.h"
#include "board/speed_buckets.h"
#include "board/system_config.h"

class DiskInterface;

struct BulletinInputs {
  const BulletinSettings& settings;
  const SystemConfig& system;
  const HistoryTotals& totals;
  const HistoryRecord& today;
  const SpeedBuckets& speeds;
  const TopFiles& top;
};

// bulletinDir + outputFile, no separator added.
std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings);

// The file's bytes, in the one layout (common/bulletin_box.h and
// bulletin_fields.h have its pieces; a second layout would be a function
// beside this one, with its own golden file).
std::string BulletinText(const BulletinInputs& in);

// A figure in its field of fixed columns, as BulletinText writes it: whole,
// so one that fills the field touches what stands before it (the row's
// label, or the total before today's figure) and a wider one moves the
// row's right border. The date has no padding: any other length than its
// field's moves the border.
struct BulletinFigure {
  std::string row;  // the row's label as shown ("Download KBytes"); "" for the date
  enum Column { kTotal, kToday, kDate } column;
  std::string text;  // as written, without the "k" of kilobytes
  size_t columns;
};

// The figures that grow with the board: each counter's total and today's,
// in the order of the rows, then the date.
std::vector<BulletinFigure> BulletinFigures(const HistoryTotals& totals,
                                            const HistoryRecord& today);

// Puts the bulletin in place as one step: the old one stays whole until the
// new one is complete. Throws IoError on failure.
void WriteBulletin(DiskInterface& disk, const BulletinInputs& in);
