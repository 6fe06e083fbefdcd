#include "generator/bulletin_writer.h"

#include "common/bulletin_box.h"
#include "common/bulletin_palette.h"
#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/version.h"

namespace {

constexpr size_t kFooterWidth = 30;
constexpr const BulletinBox& kBox = kStatisticsBox;

std::string TitleRow(const BulletinPalette& p) {
  BulletinLine row;
  row.Code(p.category).Text(" Statistics     ").Code(p.totals).Text("    Total ");
  row.Code(p.today).Text("  Today ").Vertical(p.border).Text("  ");
  row.Code(p.topFiles).Text("Most Popular Files       ").Code(p.downloads).Text("DLs ");
  return BoxRow(kBox, p.border, row);
}

struct StatRow {
  const char* label;  // 16 characters
  int32_t total;
  int32_t today;
  bool kilobytes;
  const char* rank;
};

// The ten counters, all days and today, beside the ten most downloaded files.
std::string StatRows(const BulletinPalette& p, const BulletinInputs& in) {
  const HistoryTotals& t = in.totals;
  const HistoryRecord& d = in.today;
  const StatRow rows[kTopFileSlots] = {
      {" Calls          ", t.calls, d.calls(), false, " 1. "},
      {" Minutes Active ", t.minutesActive, d.minutesActive(), false, " 2. "},
      {" New Users      ", t.newUsers, d.newUsers(), false, " 3. "},
      {" Public Posts   ", t.publicPosts, d.publicPosts(), false, " 4. "},
      {" Private Posts  ", t.privatePosts, d.privatePosts(), false, " 5. "},
      {" Netmail Posts  ", t.netmailPosts, d.netmailPosts(), false, " 6. "},
      {" Uploads        ", t.uploads, d.uploads(), false, " 7. "},
      {" Downloads      ", t.downloads, d.downloads(), false, " 8. "},
      {" Upload KBytes  ", t.uploadKB, d.uploadKB(), true, " 9. "},
      {" Download KBytes", t.downloadKB, d.downloadKB(), true, "10. "},
  };
  std::string out;
  for (int k = 0; k < kTopFileSlots; ++k) {
    const StatRow& r = rows[k];
    const TopFileSlot& slot = in.top.slots[k];
    BulletinLine row;
    row.Code(p.category).Text(r.label).Code(p.totals);
    row.Text(r.kilobytes ? RightAligned(r.total, 8) + "k" : RightAligned(r.total, 8));
    row.Code(p.today);
    row.Text(r.kilobytes ? RightAligned(r.today, 7) + "k " : RightAligned(r.today, 8) + "  ");
    row.Vertical(p.border).Text(" ").Code(p.ranking).Text(r.rank).Code(p.topFiles);
    row.Text(RightAligned(slot.name, 12) + "        ").Code(p.downloads);
    row.Text(RightAligned(slot.downloads, 5) + " ");
    out += BoxRow(kBox, p.border, row);
  }
  return out;
}

struct SpeedRow {
  const char* label;  // 14 characters
  SpeedGroup group;
  std::string color;
  std::string footer;  // 30 columns
};

// Today's calls by speed, fastest first, beside the program, the board and
// the date.
std::string SpeedRows(const BulletinPalette& p, const BulletinInputs& in) {
  const SpeedRow rows[kSpeedGroups] = {
      {"28800-115200  ", k28800To115200, p.programInfo,
       Padded(std::string("VORNEDAL v") + kVersion, kFooterWidth)},
      {" 14400-26400  ", k14400To26400, p.programInfo, Padded(kCreditText, kFooterWidth)},
      {"  9600-12000  ", k9600To12000, p.programInfo,
       Padded(std::string("Released ") + kReleaseDate, kFooterWidth)},
      {"   2400-7200  ", k2400To7200, p.name,
       BoardNameField(in.system.boardName, p.name, kFooterWidth)},
      // The 22 spaces follow whatever the date's length.
      {"    300-2400  ", k300To2400, p.date, in.today.date() + std::string(22, ' ')},
  };
  const SpeedBuckets& b = in.speeds;
  std::string out;
  for (const SpeedRow& r : rows) {
    uint16_t calls = b.groups[r.group];
    BulletinLine row;
    row.Text(" ").Code(p.rates).Text(r.label).Code(p.percents).Text(RightAligned(calls, 9));
    row.Code(p.rates).Text(", ").Code(p.percents).Text(Percentage(calls, b.speedTotal));
    row.Code(p.rates).Text("% ").Vertical(p.border).Text(" ").Code(r.color).Piped(r.footer);
    out += BoxRow(kBox, p.border, row);
  }
  return out;
}

}  // namespace

std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings) {
  return system.bulletinDir + settings.outputFile();
}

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
