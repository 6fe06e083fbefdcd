#include "generator/bulletin_writer.h"

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/version.h"

namespace {

constexpr char kIndent[] = "      |";
constexpr size_t kLeftPanel = 34, kRightPanel = 31, kFooterWidth = 30;
constexpr const char* kLineEnd = kBulletinLineEnd;

// The box's colours and its vertical line, which every row uses.
struct Palette {
  std::string border, category, totals, today, rates, percents, topFiles, downloads, ranking;
  std::string vertical = std::string(1, kBoxVertical);
};

Palette PaletteOf(const BulletinSettings& s) {
  return {s.borderColor(),      s.categoryColor(),    s.totalsColor(),
          s.todayTotalsColor(), s.bpsRatesColor(),    s.bpsPercentsColor(),
          s.topFilesColor(),    s.fileDownloadsColor(), s.fileRankingColor()};
}

std::string Rule(const Palette& p, char left, char middle, char right) {
  return kIndent + p.border + left + std::string(kLeftPanel, kBoxHorizontal) + middle +
         std::string(kRightPanel, kBoxHorizontal) + right + kLineEnd;
}

std::string TitleRow(const Palette& p) {
  return kIndent + p.border + p.vertical + "|" + p.category + " Statistics     |" + p.totals +
         "    Total |" + p.today + "  Today |" + p.border + p.vertical + "  |" + p.topFiles +
         "Most Popular Files       |" + p.downloads + "DLs |" + p.border + p.vertical + kLineEnd;
}

// The ten counters, all days and today, beside the ten most downloaded files.
std::string StatRows(const Palette& p, const BulletinInputs& in) {
  static_assert(kCounterCount == kTopFileSlots, "a counter's row beside each file's");
  std::string out;
  for (int k = 0; k < kTopFileSlots; ++k) {
    const CounterField& field = kHistoryCounters[k];
    int32_t total = in.totals.counts[k], today = in.today.Count(k);
    const TopFileSlot& slot = in.top.slots[k];
    out += kIndent + p.border + p.vertical + "|" + p.category + " " + Padded(field.bulletin, 15) +
           "|" + p.totals;
    out += field.kilobytes ? RightAligned(total, 8) + "k" : RightAligned(total, 8);
    out += "|" + p.today;
    out += field.kilobytes ? RightAligned(today, 7) + "k |" : RightAligned(today, 8) + "  |";
    out += p.border + p.vertical + " |" + p.ranking + RightAligned(k + 1, 2) + ". |" + p.topFiles;
    out += RightAligned(slot.name, 12) + "        |" + p.downloads;
    out += RightAligned(slot.downloads, 5) + " |" + p.border + p.vertical + kLineEnd;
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
std::string SpeedRows(const Palette& p, const BulletinInputs& in) {
  const BulletinSettings& s = in.settings;
  const SpeedRow rows[kSpeedGroups] = {
      {k28800To115200, s.programInfoColor(),
       Padded(std::string("VORNEDAL v") + kVersion, kFooterWidth)},
      {k14400To26400, s.programInfoColor(), Padded(kCreditText, kFooterWidth)},
      {k9600To12000, s.programInfoColor(),
       Padded(std::string("Released ") + kReleaseDate, kFooterWidth)},
      {k2400To7200, s.bbsNameColor(),
       BoardNameField(in.system.boardName, kFooterWidth)},
      // The 22 spaces follow whatever the date's length.
      {k300To2400, s.dateColor(), in.today.date() + std::string(22, ' ')},
  };
  const SpeedBuckets& b = in.speeds;
  std::string out;
  for (const SpeedRow& r : rows) {
    uint16_t calls = b.groups[r.group];
    out += kIndent + p.border + p.vertical + " |" + p.rates +
           RightAligned(kSpeedGroupFields[r.group].label, 12) + "  |" + p.percents;
    out += RightAligned(calls, 9) + "|" + p.rates + ", |" + p.percents;
    out += Percentage(calls, b.speedTotal) + "|" + p.rates + "%";
    out += " |" + p.border + p.vertical + " |" + r.color + r.footer + "|" + p.border + p.vertical +
           kLineEnd;
  }
  return out;
}

}  // namespace

std::string BulletinText(const BulletinInputs& in) {
  const Palette p = PaletteOf(in.settings);
  return kLineEnd + Rule(p, kBoxTopLeft, kBoxTopTee, kBoxTopRight) + TitleRow(p) +
         Rule(p, kBoxLeftTee, kBoxCross, kBoxRightTee) + StatRows(p, in) +
         Rule(p, kBoxLeftTee, kBoxCross, kBoxRightTee) + SpeedRows(p, in) +
         Rule(p, kBoxBottomLeft, kBoxBottomTee, kBoxBottomRight) + kLineEnd;
}

void WriteBulletin(DiskInterface& disk, const BulletinInputs& in) {
  std::string path = BulletinPath(in.system, in.settings);
  int code = disk.ReplaceWhole(path, BulletinText(in));
  if (code) throw IoError(code, "WriteBulletin " + path);
}
