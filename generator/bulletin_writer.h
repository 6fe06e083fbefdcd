// The bulletin: a box of CP437 line characters with pipe colour codes, 22
// lines ending in CR LF. The same records always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/board_steps.h"
#include "board/file_scan.h"
#include "board/history.h"
#include "board/speed_buckets.h"
#include "board/system_config.h"
#include "common/bulletin_fields.h"
#include "common/settings.h"

class DiskInterface;

struct BulletinInputs {
  const BulletinSettings& settings;
  const SystemConfig& system;
  const HistoryTotals& totals;
  const HistoryRecord& today;
  const SpeedBuckets& speeds;
  const TopFiles& top;
};

// The file's bytes, in the one layout (common/bulletin_box.h and
// bulletin_fields.h have its pieces; a second layout would be a function
// beside this one, with its own golden file).
std::string BulletinText(const BulletinInputs& in);

// Puts the bulletin in place as one step: the old one stays whole until the
// new one is complete. Throws IoError on failure.
void WriteBulletin(DiskInterface& disk, const BulletinInputs& in);
