#include "generator/bulletin_writer.h"

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/pipe_text.h"
#include "common/version.h"

namespace {

// CP437 line characters.
constexpr char kVertical = '\xB3', kHorizontal = '\xC4';
constexpr char kTopLeft = '\xDA', kTopTee = '\xC2', kTopRight = '\xBF';
constexpr char kLeftTee = '\xC3', kCross = '\xC5', kRightTee = '\xB4';
constexpr char kBottomLeft = '\xC0', kBottomTee = '\xC1', kBottomRight = '\xD9';
constexpr char kLineEnd[] = "\r\n";
constexpr char kIndent[] = "      |";
constexpr size_t kLeftPanel = 34, kRightPanel = 31, kFooterWidth = 30;

std::string Rule(const std::string& border, char left, char middle, char right) {
  return kIndent + border + left + std::string(kLeftPanel, kHorizontal) + middle +
         std::string(kRightPanel, kHorizontal) + right + kLineEnd;
}

std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

struct StatRow {
  const char* label;  // 16 visible characters and the closing bar
  int32_t total;
  int32_t today;
  bool kilobytes;
  const char* rank;
};

}  // namespace

std::string RightAligned(std::string_view text, size_t width) {
  std::string s;
  if (text.size() < width) s.assign(width - text.size(), ' ');
  return s.append(text);
}

std::string RightAligned(int64_t value, size_t width) {
  return RightAligned(std::to_string(value), width);
}

std::string Percentage(uint16_t count, uint16_t total) {
  if (total == 0) return "  0.00";
  // Hundredths, rounded to nearest with a half rounded up: whole numbers only.
  uint64_t hundredths = (uint64_t{count} * 20000 + total) / (uint64_t{total} * 2);
  std::string cents = std::to_string(hundredths % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return RightAligned(std::to_string(hundredths / 100) + "." + cents, 6);
}

std::string BoardNameField(std::string_view name) {
  size_t visible = VisibleText(name).size();
  if (visible <= kFooterWidth) return std::string(name) + std::string(kFooterWidth - visible, ' ');
  // Cut after the 30th visible character; a code counts as the bar and the
  // two characters after it, as VisibleText takes it.
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < name.size() && shown < kFooterWidth; ++i) {
    if (name[i] == '|' || name[i] == '`') {
      out.append(name.substr(i, 3));
      i += 2;
    } else {
      out.push_back(name[i]);
      ++shown;
    }
  }
  return out;
}

std::string BulletinPath(const SystemConfig& system, const BulletinSettings& settings) {
  return system.bulletinDir + settings.outputFile();
}

std::string BulletinText(const BulletinInputs& in) {
  const BulletinSettings& s = in.settings;
  const std::string border = s.borderColor(), category = s.categoryColor();
  const std::string totals = s.totalsColor(), today = s.todayTotalsColor();
  const std::string rates = s.bpsRatesColor(), percents = s.bpsPercentsColor();
  const std::string topFiles = s.topFilesColor(), downloads = s.fileDownloadsColor();
  const std::string ranking = s.fileRankingColor();
  const std::string vertical(1, kVertical);

  std::string out = kLineEnd;
  out += Rule(border, kTopLeft, kTopTee, kTopRight);
  out += kIndent + border + vertical + "|" + category + " Statistics     |" + totals +
         "    Total |" + today + "  Today |" + border + vertical + "  |" + topFiles +
         "Most Popular Files       |" + downloads + "DLs |" + border + vertical + kLineEnd;
  out += Rule(border, kLeftTee, kCross, kRightTee);

  const HistoryTotals& t = in.totals;
  const HistoryRecord& d = in.today;
  const StatRow rows[kTopFileSlots] = {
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
  };
  for (int k = 0; k < kTopFileSlots; ++k) {
    const StatRow& r = rows[k];
    const TopFileSlot& slot = in.top.slots[k];
    out += kIndent + border + vertical + "|" + category + r.label + totals;
    out += r.kilobytes ? RightAligned(r.total, 8) + "k" : RightAligned(r.total, 8);
    out += "|" + today;
    out += r.kilobytes ? RightAligned(r.today, 7) + "k |" : RightAligned(r.today, 8) + "  |";
    out += border + vertical + " |" + ranking + r.rank + topFiles;
    out += RightAligned(slot.name, 12) + "        |" + downloads;
    out += RightAligned(slot.downloads, 5) + " |" + border + vertical + kLineEnd;
  }
  out += Rule(border, kLeftTee, kCross, kRightTee);

  struct SpeedRow {
    const char* label;  // 14 visible characters and the closing bar
    SpeedGroup group;
    std::string color;
    std::string footer;  // 30 columns
  };
  const SpeedRow speedRows[kSpeedGroups] = {
      {"28800-115200  |", k28800To115200, s.programInfoColor(),
       Padded(std::string("VORNEDAL v") + kVersion, kFooterWidth)},
      {" 14400-26400  |", k14400To26400, s.programInfoColor(), Padded(kCreditText, kFooterWidth)},
      {"  9600-12000  |", k9600To12000, s.programInfoColor(),
       Padded(std::string("Released ") + kReleaseDate, kFooterWidth)},
      {"   2400-7200  |", k2400To7200, s.bbsNameColor(), BoardNameField(in.system.boardName)},
      // The 22 spaces follow whatever the date's length.
      {"    300-2400  |", k300To2400, s.dateColor(), d.date() + std::string(22, ' ')},
  };
  const SpeedBuckets& b = in.speeds;
  for (const SpeedRow& r : speedRows) {
    uint16_t calls = b.groups[r.group];
    out += kIndent + border + vertical + " |" + rates + r.label + percents;
    out += RightAligned(calls, 9) + "|" + rates + ", |" + percents;
    out += Percentage(calls, b.speedTotal) + "|" + rates + "%";
    out += " |" + border + vertical + " |" + r.color + r.footer + "|" + border + vertical + kLineEnd;
  }
  out += Rule(border, kBottomLeft, kBottomTee, kBottomRight);
  out += kLineEnd;
  return out;
}

void WriteBulletin(DiskInterface& disk, const BulletinInputs& in) {
  std::string path = BulletinPath(in.system, in.settings);
  int code = disk.ReplaceWhole(path, BulletinText(in));
  if (code) throw IoError(code, "WriteBulletin " + path);
}
