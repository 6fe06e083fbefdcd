// The bulletin: a box of CP437 line characters with pipe colour codes, 22
// lines ending in CR LF. The same records always give the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/settings.h"
#include "generator/file_scan.h"
#include "generator/history.h"
#include "generator/speed_buckets.h"
#include "generator/system_config.h"

class DiskInterface;

struct BulletinInputs {
  const BulletinSettings& settings;
  const SystemConfig& system;
  const HistoryTotals& totals;
  const HistoryRecord& today;
  const SpeedBuckets& speeds;
  const TopFiles& top;
};

// Spaces in front up to width; a wider text is written whole.
std::string RightAligned(std::string_view text, size_t width);
std::string RightAligned(int64_t value, size_t width);

// count/total in per cent with two decimals, halves rounded up, in 6 columns;
// "  0.00" when total is 0 (SpeedBuckets::speedTotalZero).
std::string Percentage(uint16_t count, uint16_t total);

// The board's name in 30 visible columns: padded with spaces, or cut after
// its 30th visible character with the codes before the cut kept.
std::string BoardNameField(std::string_view boardName);

// bulletinDir + outputFile, no separator added.
std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings);

// The file's bytes.
std::string BulletinText(const BulletinInputs& in);

// Puts the bulletin in place as one step: the old one stays whole until the
// new one is complete. Throws IoError on failure.
void WriteBulletin(DiskInterface& disk, const BulletinInputs& in);
