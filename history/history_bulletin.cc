#include "history/history_bulletin.h"

#include <algorithm>

#include "board/bulletin_format.h"
#include "common/pipe_text.h"
#include "history/history_board.h"

namespace {

constexpr char kVertical = '\xB3', kHorizontal = '\xC4';
constexpr char kTopLeft = '\xDA', kTopTee = '\xC2', kTopRight = '\xBF';
constexpr char kLeftTee = '\xC3', kRightTee = '\xB4';
constexpr char kBottomLeft = '\xC0', kBottomTee = '\xC1', kBottomRight = '\xD9';
constexpr char kFullBlock = '\xDB', kLowerHalf = '\xDC';
constexpr char kLineEnd[] = "\r\n";
constexpr char kIndent[] = "      ";
constexpr size_t kInner = 66, kLeftPanel = 34, kRightPanel = 31;
constexpr int kDayRows = 5, kMonthRows = 4;

// A line being put together, with the columns it shows so far.
struct Line {
  std::string bytes;
  size_t width = 0;

  Line& Code(const std::string& color) {
    bytes += '|';
    bytes += color;
    return *this;
  }
  Line& Text(std::string_view text) {
    bytes += text;
    width += text.size();
    return *this;
  }
  Line& Piped(std::string_view text) {
    bytes += text;
    width += VisibleText(text).size();
    return *this;
  }
  Line& PadTo(size_t w) {
    if (width < w) Text(std::string(w - width, ' '));
    return *this;
  }
};

struct Colors {
  std::string border, category, totals, today, rates, percents, name, date;
};

std::string Rule(const Colors& c, char left, char middle, char right) {
  std::string s = kIndent;
  s += '|' + c.border + left;
  if (middle) {
    s += std::string(kLeftPanel, kHorizontal) + middle + std::string(kRightPanel, kHorizontal);
  } else {
    s += std::string(kInner, kHorizontal);
  }
  return s + right + kLineEnd;
}

// One line of the box: the inside, then the closing border.
std::string Boxed(const Colors& c, const Line& inside) {
  return kIndent + ("|" + c.border + kVertical) + inside.bytes + "|" + c.border + kVertical +
         kLineEnd;
}

// Row (0 at the top) of a bar chart rows high in half-block steps.
char BarCell(int steps, int row, int rows) {
  int floor = (rows - 1 - row) * 2;
  return steps >= floor + 2 ? kFullBlock : steps == floor + 1 ? kLowerHalf : ' ';
}

std::string Short(int day) {
  std::string d = ShortDate(day);
  return d.substr(0, 5);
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

std::string SharePercent(int64_t count, int64_t total) {
  if (total <= 0) return "  0.00";
  // No product can overflow: both halved alike until small enough.
  while (total > (int64_t{1} << 40)) count >>= 1, total >>= 1;
  int64_t hundredths = (count * 20000 + total) / (2 * total);
  std::string cents = std::to_string(hundredths % 100);
  if (cents.size() < 2) cents = "0" + cents;
  return RightAligned(std::to_string(hundredths / 100) + "." + cents, 6);
}

int BarSteps(int64_t count, int64_t most, int steps) {
  if (count <= 0 || most <= 0) return 0;
  int64_t s = (count * steps * 2 + most) / (2 * most);
  return static_cast<int>(std::clamp<int64_t>(s, 1, steps));
}

std::string HistoryBulletin(const HistoryBoard& b) {
  const BulletinSettings& s = b.settings;
  const HistoryFold& f = b.fold;
  Colors c{s.borderColor(),   s.categoryColor(),    s.totalsColor(),   s.todayTotalsColor(),
           s.bpsRatesColor(), s.bpsPercentsColor(), s.bbsNameColor(), s.dateColor()};
  BusiestTimes busiest = FindBusiest(f);
  std::string out = kLineEnd;
  out += Rule(c, kTopLeft, 0, kTopRight);

  // The board and the last day, as stored but for a bar in a date that is
  // no date, which would start a colour code and hide what follows it.
  std::string stored = VisibleText(b.last.date());
  Line head;
  head.Text(" ").Code(c.name).Piped(BoardNameField(b.system.boardName));
  head.PadTo(kInner - 22).Code(c.category).Text("History to ").Code(c.date).Text(stored);
  out += Boxed(c, head.PadTo(kInner - 1).Text(" "));
  out += Rule(c, kLeftTee, 0, kRightTee);

  // Calls per day: the 30 days ending today, today's bar in its own colour.
  std::array<int64_t, kBulletinDays> days{};
  int firstDay = f.today ? *f.today - (kBulletinDays - 1) : 0;
  if (f.today)
    for (int i = 0; i < kBulletinDays; ++i) days[i] = f.days[kWindowDays - kBulletinDays + i].calls();
  int64_t most = *std::max_element(days.begin(), days.end());
  Line title;
  title.Code(c.category).Text(" Calls per day, most ").Code(c.totals).Text(CompactCount(most));
  title.PadTo(kInner - 30).Code(c.category).Text("Busiest day ");
  if (busiest.day.Found()) {
    title.Code(c.date).Text(ShortDate(busiest.day.start)).Text(" ");
    title.Code(c.totals).Text(CompactCount(busiest.day.calls));
  } else {
    title.Code(c.date).Text("none");
  }
  out += Boxed(c, title.PadTo(kInner));
  for (int row = 0; row < kDayRows; ++row) {
    Line bars;
    bars.Text("   ");
    std::string* current = nullptr;
    for (int i = 0; i < kBulletinDays; ++i) {
      std::string& color = f.today && i == kBulletinDays - 1 ? c.today : c.totals;
      if (current != &color) bars.Code(color), current = &color;
      bars.Text(std::string(1, BarCell(BarSteps(days[i], most, 2 * kDayRows), row, kDayRows)));
      bars.Text(" ");
    }
    out += Boxed(c, bars.PadTo(kInner));
  }
  Line axis;
  axis.Text("   ").Code(c.date);
  if (f.today) {
    for (int i : {0, 7, 14, 21}) axis.PadTo(3 + 2 * i).Text(Short(firstDay + i));
    axis.PadTo(3 + 2 * (kBulletinDays - 1) - 4).Text(Short(*f.today));
  } else {
    axis.Text("no dated last day");
  }
  out += Boxed(c, axis.PadTo(kInner));
  out += Rule(c, kLeftTee, kTopTee, kRightTee);

  // Calls per month over the 12 months ending today's, beside the speeds.
  int lastMonth = f.today ? MonthOfDay(*f.today) : std::max(f.lastMonth, kBulletinMonths - 1);
  std::array<int64_t, kBulletinMonths> months{};
  for (int i = 0; i < kBulletinMonths; ++i) {
    int m = lastMonth - (kBulletinMonths - 1) + i;
    months[i] = m >= 0 ? f.months[m].calls() : 0;
  }
  int64_t mostMonth = *std::max_element(months.begin(), months.end());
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
    Line left, right;
    if (row == 0) {
      left.Code(c.category).Text(" Calls per month, most ").Code(c.totals).Text(CompactCount(mostMonth));
      right.Code(c.category).Text(" Speed        ").Code(c.today).Text("  Today").Code(c.totals);
      right.Text("    Total ");
    } else if (row <= kMonthRows) {
      left.Text(" ");
      std::string* current = nullptr;
      for (int i = 0; i < kBulletinMonths; ++i) {
        std::string& color = f.today && i == kBulletinMonths - 1 ? c.today : c.totals;
        if (current != &color) left.Code(color), current = &color;
        left.Text(std::string(1, BarCell(BarSteps(months[i], mostMonth, 2 * kMonthRows), row - 1,
                                         kMonthRows)));
        left.Text(" ");
      }
    } else if (row == kMonthRows + 1) {
      left.Text(" ").Code(c.date);
      for (int i = 0; i < kBulletinMonths; ++i)
        left.Text(std::string(1, kInitials[(lastMonth + 1 + i) % 12])).Text(" ");
    } else {
      left.Code(c.category).Text(" Busiest month ");
      if (busiest.month.Found()) {
        std::string iso = IsoMonth(busiest.month.start);  // MM/YY as the board writes dates
        left.Code(c.date).Text(iso.substr(5, 2) + "/" + iso.substr(2, 2)).Text(" ");
        left.Code(c.totals).Text(CompactCount(busiest.month.calls));
      } else {
        left.Code(c.date).Text("none");
      }
    }
    if (row >= 1 && row <= kSpeedGroups) {
      SpeedGroup g = kSpeedOrder[row - 1];
      right.Code(c.rates).Text(" " + RightAligned(kSpeedGroupFields[g].label, 12) + " ");
      right.Code(c.percents).Text(SharePercent(today.speeds[g], todayAll)).Code(c.rates).Text("%");
      right.Text("  ").Code(c.percents).Text(SharePercent(f.totals.speeds[g], everAll));
      right.Code(c.rates).Text("% ");
    } else if (row == 6) {
      right.Code(c.category).Text(" Calls        ").Code(c.today);
      right.Text(RightAligned(CompactCount(today.calls()), 7)).Code(c.totals);
      right.Text(RightAligned(CompactCount(f.totals.calls()), 9) + " ");
    }
    right.PadTo(kRightPanel);
    left.PadTo(kLeftPanel).Code(c.border).Text(std::string(1, kVertical));
    left.bytes += right.bytes;
    left.width += right.width;
    out += Boxed(c, left);
  }
  out += Rule(c, kBottomLeft, kBottomTee, kBottomRight);
  return out + kLineEnd;
}
