#include "generator/bulletin_writer.h"

#include <array>

#include "board/bulletin_figures.h"
#include "common/bulletin_box.h"
#include "common/bulletin_palette.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/version.h"

namespace {

constexpr const BulletinBox& kBox = kStatisticsBox;

std::string TitleRow(const BulletinPalette& p) {
  BulletinLine row;
  row.Code(p.category).Text(" Statistics     ").Code(p.totals).Text("    Total ");
  row.Code(p.today).Text("  Today ").Vertical(p.border).Text("  ");
  row.Code(p.topFiles).Text("Most Popular Files       ").Code(p.downloads).Text("DLs ");
  return BoxRow(kBox, p.border, row);
}

// The ten counters, all days and today, beside the ten most downloaded files.
std::string StatRows(const BulletinPalette& p, const BulletinInputs& in) {
  static_assert(kCounterCount == kTopFileSlots, "a counter's row beside each file's");
  std::string out;
  for (int k = 0; k < kTopFileSlots; ++k) {
    const CounterField& field = kHistoryCounters[k];
    int32_t total = in.totals.counts[k], today = in.today.Count(k);
    const TopFileSlot& slot = in.top.slots[k];
    BulletinLine row;
    row.Code(p.category).Text(" " + Padded(field.bulletin, 15)).Code(p.totals);
    row.Text(field.kilobytes ? RightAligned(total, kTotalColumns) + "k" : RightAligned(total, kTotalColumns));
    row.Code(p.today);
    row.Text(field.kilobytes ? RightAligned(today, kTodayKBColumns) + "k " : RightAligned(today, kTodayColumns) + "  ");
    row.Vertical(p.border).Text(" ").Code(p.ranking).Text(RightAligned(k + 1, 2) + ". ");
    row.Code(p.topFiles).Text(RightAligned(slot.name, 12) + "        ").Code(p.downloads);
    row.Text(RightAligned(slot.downloads, 5) + " ");
    out += BoxRow(kBox, p.border, row);
  }
  return out;
}

struct SpeedRow {
  SpeedGroup group;
  std::string color;
  std::string footer;  // 30 columns
};

// Today's calls by speed, fastest first, beside the program, the board and
// the date.
std::string SpeedRows(const BulletinPalette& p, const BulletinInputs& in) {
  const SpeedRow rows[kSpeedGroups] = {
      {k28800To115200, p.programInfo, Padded(std::string("VORNEDAL v") + kVersion, kFooterWidth)},
      {k14400To26400, p.programInfo, Padded(kCreditText, kFooterWidth)},
      {k9600To12000, p.programInfo, Padded(std::string("Released ") + kReleaseDate, kFooterWidth)},
      {k2400To7200, p.name, BoardNameField(in.system.boardName, p.name, kFooterWidth)},
      // The 22 spaces follow whatever the date's length.
      {k300To2400, p.date, in.today.date() + std::string(kDateSpaces, ' ')},
  };
  const SpeedBuckets& b = in.speeds;
  std::string out;
  for (const SpeedRow& r : rows) {
    uint16_t calls = b.groups[r.group];
    BulletinLine row;
    row.Text(" ").Code(p.rates).Text(RightAligned(kSpeedGroupFields[r.group].label, 12) + "  ");
    row.Code(p.percents).Text(RightAligned(calls, 9));
    row.Code(p.rates).Text(", ").Code(p.percents).Text(Percentage(calls, b.speedTotal));
    row.Code(p.rates).Text("% ").Vertical(p.border).Text(" ").Code(r.color).Piped(r.footer);
    out += BoxRow(kBox, p.border, row);
  }
  return out;
}

}  // namespace

std::string BulletinText(const BulletinInputs& in) {
  const BulletinPalette p = PaletteOf(in.settings);
  std::string separator = BoxRule(kBox, p.border, kBoxLeftTee, kBoxCross, kBoxRightTee);
  return kBulletinLineEnd + BoxRule(kBox, p.border, kBoxTopLeft, kBoxTopTee, kBoxTopRight) +
         TitleRow(p) + separator + StatRows(p, in) + separator + SpeedRows(p, in) +
         BoxRule(kBox, p.border, kBoxBottomLeft, kBoxBottomTee, kBoxBottomRight) +
         kBulletinLineEnd;
}

void WriteBulletin(DiskInterface& disk, const BulletinInputs& in) {
  std::string path = BulletinPath(in.system, in.settings);
  int code = disk.ReplaceWhole(path, BulletinText(in));
  if (code) throw IoError(code, "WriteBulletin " + path);
}
