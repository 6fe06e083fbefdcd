#include "history/history_bulletin.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/bulletin_box.h"
#include "common/bulletin_fields.h"
#include "common/bulletin_palette.h"
#include "common/pipe_text.h"
#include "history/history_board.h"

namespace {

constexpr char kFullBlock = '\xDB', kLowerHalf = '\xDC';
// Wider than the statistics bulletin's box, for the years beside the
// months: 79 columns.
constexpr BulletinBox kBox{"  ", 43, 31};
constexpr size_t kRightColumn = 40;  // where the texts of the right half start
constexpr size_t kYearsColumn = 26;  // in the left panel
constexpr int kDayRows = 5, kMonthRows = 4;
constexpr char kUnreadDate[] = "?\?/?\?/?\?";  // escaped: no trigraph

// Row (0 at the top) of a bar chart rows high in half-block steps.
char BarCell(int steps, int row, int rows) {
  int floor = (rows - 1 - row) * 2;
  return steps >= floor + 2 ? kFullBlock : steps == floor + 1 ? kLowerHalf : ' ';
}

std::string Short(int day) { return ShortDate(day).substr(0, 5); }

// A chart's bars on one row, the last in its own colour when it is today's.
void Bars(BulletinLine& line, const BulletinPalette& p, const std::vector<int64_t>& counts,
          bool lastIsToday, int row, int rows, size_t step) {
  int64_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  size_t start = line.width;
  const std::string* current = nullptr;
  for (size_t i = 0; i < counts.size(); ++i) {
    const std::string& color = lastIsToday && i + 1 == counts.size() ? p.today : p.totals;
    line.PadTo(start + step * i);
    if (current != &color) line.Code(color), current = &color;
    line.Text(std::string(1, BarCell(BarSteps(counts[i], most, 2 * rows), row, rows)));
  }
}

std::string Plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The calls of each year from firstYear on; years counted from 1980.
struct YearChart {
  int firstYear = 0;
  std::vector<int64_t> calls;
};

YearChart Years(const HistoryFold& f, int lastMonth) {
  YearChart y;
  // Only a history of more than a year has one.
  if (f.firstMonth > lastMonth || lastMonth - f.firstMonth + 1 <= 12) return y;
  int last = lastMonth / 12;
  y.firstYear = std::max(f.firstMonth / 12, last - (kBulletinYears - 1));
  for (int year = y.firstYear; year <= last; ++year) {
    int64_t calls = 0;
    for (int m = year * 12; m < year * 12 + 12; ++m) calls += f.months[m].calls();
    y.calls.push_back(calls);
  }
  return y;
}

}  // namespace

std::string CompactCount(int64_t n) {
  static const char kUnits[] = "kMGTPE";
  if (n <= 999999) return std::to_string(n);
  for (int unit = 0;; ++unit) {
    n /= 1000;
    if (n <= 999999) return std::to_string(n) + kUnits[unit];
  }
}

int BarSteps(int64_t count, int64_t most, int steps) {
  if (count <= 0 || most <= 0) return 0;
  int64_t s = (count * steps * 2 + most) / (2 * most);
  return static_cast<int>(std::clamp<int64_t>(s, 1, steps));
}

std::string AgeText(std::optional<int> firstDay, std::optional<int> lastDay) {
  if (!firstDay || !lastDay || *lastDay < *firstDay) return "unknown";
  CivilDate a = DateOfDay(*firstDay), b = DateOfDay(*lastDay);
  int months = (b.year - a.year) * 12 + (b.month - a.month) - (b.day < a.day ? 1 : 0);
  return Plural(months / 12, "year") + " " + Plural(months % 12, "month");
}

std::string HistoryBulletin(const HistoryBoard& b) {
  const BulletinPalette p = PaletteOf(b.settings);
  const HistoryFold& f = b.fold;
  BusiestTimes busiest = FindBusiest(f);
  std::string out = kBulletinLineEnd;
  out += BoxRule(kBox, p.border, kBoxTopLeft, 0, kBoxTopRight);

  // The board, its first and last day as stored but for a bar in a date that
  // is no date, which would start a colour code and hide what follows it.
  std::string first = f.firstDay ? VisibleText(f.firstDate) : kUnreadDate;
  BulletinLine head;
  head.Text(" ").Code(p.name).Piped(BoardNameField(b.system.boardName, p.name));
  head.PadTo(kRightColumn).Code(p.category).Text("History ").Code(p.date).Text(first);
  head.Code(p.category).Text(" to ").Code(p.date).Text(VisibleText(b.last.date()));
  out += BoxRow(kBox, p.border, head.PadTo(kBox.Inner()));
  BulletinLine age;
  age.PadTo(kRightColumn).Code(p.category).Text("Age ").Code(p.date);
  age.Text(AgeText(f.firstDay, f.today));
  out += BoxRow(kBox, p.border, age.PadTo(kBox.Inner()));
  out += BoxRule(kBox, p.border, kBoxLeftTee, 0, kBoxRightTee);

  // Calls per day: the 30 days ending today, today's bar in its own colour.
  std::vector<int64_t> days(kBulletinDays);
  int firstDay = f.today ? *f.today - (kBulletinDays - 1) : 0;
  if (f.today)
    for (int i = 0; i < kBulletinDays; ++i) days[i] = f.days[kWindowDays - kBulletinDays + i].calls();
  BulletinLine title;
  title.Code(p.category).Text(" Calls per day, most ").Code(p.totals);
  title.Text(CompactCount(*std::max_element(days.begin(), days.end())));
  title.PadTo(kRightColumn).Code(p.category).Text("Busiest day ");
  if (busiest.day.Found()) {
    title.Code(p.date).Text(ShortDate(busiest.day.start)).Text(" ");
    title.Code(p.totals).Text(CompactCount(busiest.day.calls));
  } else {
    title.Code(p.date).Text("none");
  }
  out += BoxRow(kBox, p.border, title.PadTo(kBox.Inner()));
  for (int row = 0; row < kDayRows; ++row) {
    BulletinLine bars;
    bars.Text("   ");
    Bars(bars, p, days, f.today.has_value(), row, kDayRows, 2);
    out += BoxRow(kBox, p.border, bars.PadTo(kBox.Inner()));
  }
  // Each label starts under its own bar.
  BulletinLine axis;
  axis.Text("   ").Code(p.date);
  if (f.today) {
    for (int i : {0, 7, 14, 21, kBulletinDays - 1}) axis.PadTo(3 + 2 * i).Text(Short(firstDay + i));
  } else {
    axis.Text("no dated last day");
  }
  out += BoxRow(kBox, p.border, axis.PadTo(kBox.Inner()));
  out += BoxRule(kBox, p.border, kBoxLeftTee, kBoxTopTee, kBoxRightTee);

  // Calls per month over the 12 months ending today's, as far as the
  // history goes back, and per year, beside the speeds.
  int lastMonth = f.today ? MonthOfDay(*f.today) : f.lastMonth;
  int firstMonth = std::max(f.firstMonth, lastMonth - (kBulletinMonths - 1));
  std::vector<int64_t> months;
  for (int m = firstMonth; m <= lastMonth; ++m) months.push_back(f.months[m].calls());
  int64_t mostMonth = months.empty() ? 0 : *std::max_element(months.begin(), months.end());
  YearChart years = Years(f, lastMonth);
  // Few years stand far enough apart for each its label.
  size_t yearStep = years.calls.size() <= 5 ? 3 : 2;
  Counters today;
  if (f.today) {
    today = f.days[kWindowDays - 1];
  } else {
    AddRecord(b.last, today);
  }
  int64_t todayAll = 0, everAll = 0;
  for (int g = 0; g < kSpeedGroups; ++g) todayAll += today.speeds[g], everAll += f.totals.speeds[g];
  static const SpeedGroup kSpeedOrder[] = {k28800To115200, k14400To26400, k9600To12000,
                                           k2400To7200, k300To2400};
  static const char kInitials[] = "JFMAMJJASOND";
  for (int row = 0; row < 7; ++row) {
    BulletinLine left, right;
    if (row == 0) {
      left.Code(p.category).Text(" Per month, most ").Code(p.totals).Text(CompactCount(mostMonth));
      if (!years.calls.empty()) left.PadTo(kYearsColumn).Code(p.category).Text("Per year");
      right.Code(p.category).Text(" Speed        ").Code(p.today).Text("  Today").Code(p.totals);
      right.Text("    Total ");
    } else if (row <= kMonthRows) {
      left.Text(" ");
      Bars(left, p, months, f.today.has_value(), row - 1, kMonthRows, 2);
      left.PadTo(kYearsColumn);
      Bars(left, p, years.calls, f.today.has_value(), row - 1, kMonthRows, yearStep);
    } else if (row == kMonthRows + 1) {
      left.Text(" ").Code(p.date);
      for (size_t i = 0; i < months.size(); ++i)
        left.PadTo(1 + 2 * i).Text(std::string(1, kInitials[(firstMonth + i) % 12]));
      // Two digits each; where bars stand close, every other one up to the last.
      size_t n = years.calls.size();
      for (size_t i = 0; i < n; ++i) {
        if (yearStep == 2 && (n - 1 - i) % 2) continue;
        std::string year = std::to_string(kFirstYear + years.firstYear + static_cast<int>(i));
        left.PadTo(kYearsColumn + yearStep * i).Text(year.substr(2));
      }
    } else {
      left.Code(p.category).Text(" Busiest month ");
      if (busiest.month.Found()) {
        std::string iso = IsoMonth(busiest.month.start);  // MM/YY as the board writes dates
        left.Code(p.date).Text(iso.substr(5, 2) + "/" + iso.substr(2, 2)).Text(" ");
        left.Code(p.totals).Text(CompactCount(busiest.month.calls));
      } else {
        left.Code(p.date).Text("none");
      }
    }
    if (row >= 1 && row <= kSpeedGroups) {
      SpeedGroup g = kSpeedOrder[row - 1];
      right.Code(p.rates).Text(" " + RightAligned(kSpeedGroupFields[g].label, 12) + " ");
      right.Code(p.percents).Text(Percentage(today.speeds[g], todayAll)).Code(p.rates).Text("%");
      right.Text("  ").Code(p.percents).Text(Percentage(f.totals.speeds[g], everAll));
      right.Code(p.rates).Text("% ");
    } else if (row == 6) {
      right.Code(p.category).Text(" Calls        ").Code(p.today);
      right.Text(RightAligned(CompactCount(today.calls()), 7)).Code(p.totals);
      right.Text(RightAligned(CompactCount(f.totals.calls()), 9) + " ");
    }
    left.PadTo(kBox.left).Vertical(p.border).Append(right.PadTo(kBox.right));
    out += BoxRow(kBox, p.border, left);
  }
  out += BoxRule(kBox, p.border, kBoxBottomLeft, kBoxBottomTee, kBoxBottomRight);
  return out + kBulletinLineEnd;
}
