#include "generator/bulletin_writer.h"

#include <array>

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

// The columns of the figures that grow with the board; a wider figure is
// written whole (RightAligned).
constexpr size_t kTotalColumns = 8, kTodayColumns = 8, kTodayKBColumns = 7;
// The date's columns in the footer: what the 22 spaces after it leave.
constexpr size_t kDateSpaces = 22, kDateColumns = kFooterWidth - kDateSpaces;

struct StatRow {
  const char* label;  // 16 visible characters and the closing bar
  int32_t total;
  int32_t today;
  bool kilobytes;
  const char* rank;
};

using StatRowList = std::array<StatRow, kTopFileSlots>;

// The ten counters, all days and today.
StatRowList StatRowsOf(const HistoryTotals& t, const HistoryRecord& d) {
  return {{
      {" Calls          |", t.calls, d.calls(), false, " 1. |"},
      {" Minutes Active |", t.minutesActive, d.minutesActive(), false, " 2. |"},
      {" New Users      |", t.newUsers, d.newUsers(), false, " 3. |"},
      {" Public Posts   |", t.publicPosts, d.publicPosts(), false, " 4. |"},
      {" Private Posts  |", t.privatePosts, d.privatePosts(), false, " 5. |"},
      {" Netmail Posts  |", t.netmailPosts, d.netmailPosts(), false, " 6. |"},
      {" Uploads        |", t.uploads, d.uploads(), false, " 7. |"},
      {" Downloads      |", t.downloads, d.downloads(), false, " 8. |"},
      {" Upload KBytes  |", t.uploadKB, d.uploadKB(), true, " 9. |"},
      {" Download KBytes|", t.downloadKB, d.downloadKB(), true, "10. |"},
  }};
}

// A row's label as the bulletin shows it, without its padding.
std::string LabelText(std::string_view label) {
  label.remove_suffix(1);  // the bar that starts the next colour code
  size_t first = label.find_first_not_of(' '), last = label.find_last_not_of(' ');
  return std::string(label.substr(first, last - first + 1));
}

// The ten counters, all days and today, beside the ten most downloaded files.
std::string StatRows(const Palette& p, const BulletinInputs& in) {
  const StatRowList rows = StatRowsOf(in.totals, in.today);
  std::string out;
  for (int k = 0; k < kTopFileSlots; ++k) {
    const StatRow& r = rows[k];
    const TopFileSlot& slot = in.top.slots[k];
    out += kIndent + p.border + p.vertical + "|" + p.category + r.label + p.totals;
    out += RightAligned(r.total, kTotalColumns) + (r.kilobytes ? "k" : "");
    out += "|" + p.today;
    out += r.kilobytes ? RightAligned(r.today, kTodayKBColumns) + "k |"
                       : RightAligned(r.today, kTodayColumns) + "  |";
    out += p.border + p.vertical + " |" + p.ranking + r.rank + p.topFiles;
    out += RightAligned(slot.name, 12) + "        |" + p.downloads;
    out += RightAligned(slot.downloads, 5) + " |" + p.border + p.vertical + kLineEnd;
  }
  return out;
}

struct SpeedRow {
  const char* label;  // 14 visible characters and the closing bar
  SpeedGroup group;
  std::string color;
  std::string footer;  // 30 columns
};

// Today's calls by speed, fastest first, beside the program, the board and
// the date.
std::string SpeedRows(const Palette& p, const BulletinInputs& in) {
  const BulletinSettings& s = in.settings;
  const SpeedRow rows[kSpeedGroups] = {
      {"28800-115200  |", k28800To115200, s.programInfoColor(),
       Padded(std::string("VORNEDAL v") + kVersion, kFooterWidth)},
      {" 14400-26400  |", k14400To26400, s.programInfoColor(), Padded(kCreditText, kFooterWidth)},
      {"  9600-12000  |", k9600To12000, s.programInfoColor(),
       Padded(std::string("Released ") + kReleaseDate, kFooterWidth)},
      {"   2400-7200  |", k2400To7200, s.bbsNameColor(),
       BoardNameField(in.system.boardName, kFooterWidth)},
      // The 22 spaces follow whatever the date's length.
      {"    300-2400  |", k300To2400, s.dateColor(),
       in.today.date() + std::string(kDateSpaces, ' ')},
  };
  const SpeedBuckets& b = in.speeds;
  std::string out;
  for (const SpeedRow& r : rows) {
    uint16_t calls = b.groups[r.group];
    out += kIndent + p.border + p.vertical + " |" + p.rates + r.label + p.percents;
    out += RightAligned(calls, 9) + "|" + p.rates + ", |" + p.percents;
    out += Percentage(calls, b.speedTotal) + "|" + p.rates + "%";
    out += " |" + p.border + p.vertical + " |" + r.color + r.footer + "|" + p.border + p.vertical +
           kLineEnd;
  }
  return out;
}

}  // namespace

std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings) {
  return system.bulletinDir + settings.outputFile();
}

std::vector<BulletinFigure> BulletinFigures(const HistoryTotals& totals,
                                            const HistoryRecord& today) {
  std::vector<BulletinFigure> figures;
  for (const StatRow& r : StatRowsOf(totals, today)) {
    std::string label = LabelText(r.label);
    figures.push_back({label, BulletinFigure::kTotal, std::to_string(r.total), kTotalColumns});
    figures.push_back({label, BulletinFigure::kToday, std::to_string(r.today),
                       r.kilobytes ? kTodayKBColumns : kTodayColumns});
  }
  figures.push_back({"", BulletinFigure::kDate, today.date(), kDateColumns});
  return figures;
}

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
