#include "history/history_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/pc_colors.h"
#include "common/pipe_text.h"
#include "common/settings.h"
#include "history/history_board.h"

namespace {

// Every text is monospaced, so its box follows from its length.
constexpr double kFontSize = 12, kCharWidth = 7.22, kTextHeight = 14;
constexpr double kMargin = 8, kSwatch = 10, kGap = 10;

double TextWidth(std::string_view text) { return static_cast<double>(text.size()) * kCharWidth; }

// A number as a reader and an SVG parser both take it: at most one decimal,
// never an exponent (a busy board's kilobytes pass a million), no "-0".
// Whole values are left as they are, for a tenth's rounding would blur the
// last digits of the largest.
std::string Num(double v) {
  char buf[400];  // the longest double in fixed form
  double shown = v == std::floor(v) ? v : std::round(v * 10) / 10;
  auto r = std::to_chars(buf, buf + sizeof buf, shown + 0.0, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

// 1, 2 or 5 times a power of ten, at least v.
double NiceStep(double v) {
  double p = std::pow(10, std::floor(std::log10(v)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * p >= v) return m * p;
  return 10 * p;
}

int64_t Stacked(const Chart& c, int at) {
  int64_t sum = 0;
  for (const ChartSeries& s : c.series) sum += std::max<int64_t>(0, s.values[at]);
  return sum;
}

double PositionX(const ChartLayout& l, const Chart& c, double at) {
  return l.left + (l.right - l.left) * (at + 0.5) / std::max(1, c.positions);
}

double ValueY(const ChartLayout& l, double v) {
  return l.bottom - (l.bottom - l.top) * std::min(v, l.yMax) / l.yMax;
}

int ValidColor(const std::string& code, int fallback) {
  int c = PipeCodeColor(code);
  return c >= 0 && c <= 15 ? c : fallback;
}

}  // namespace

std::string XmlEscape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::vector<LabelBox> ChartLayout::Boxes() const {
  std::vector<LabelBox> all = {title};
  for (const auto* v : {&yLabels, &xLabels, &legend}) all.insert(all.end(), v->begin(), v->end());
  return all;
}

ChartLayout LayOutChart(const Chart& c) {
  ChartLayout l;
  l.title = {kMargin, kMargin, TextWidth(c.title), kTextHeight, c.title};
  // The legend to the right of the title, or on a row of its own.
  double row = kMargin;
  if (c.series.size() > 1) {
    double width = 0;
    for (const ChartSeries& s : c.series) width += kSwatch + 4 + TextWidth(s.name) + kGap;
    double x = kChartWidth - kMargin - width + kGap;
    if (x < kMargin + l.title.width + 2 * kGap) x = kMargin, row += kTextHeight + 4;
    for (const ChartSeries& s : c.series) {
      x += kSwatch + 4;
      l.legend.push_back({x, row, TextWidth(s.name), kTextHeight, s.name});
      x += TextWidth(s.name) + kGap;
    }
  }
  l.top = row + kTextHeight + 12;
  l.bottom = kChartHeight - kMargin - kTextHeight - 6;

  // The values' axis: four or five round steps.
  double most = 0;
  for (int at = 0; at < c.positions; ++at) {
    if (c.style == Chart::kBars) most = std::max(most, static_cast<double>(Stacked(c, at)));
    if (c.style == Chart::kLines)
      for (const ChartSeries& s : c.series) most = std::max(most, static_cast<double>(s.values[at]));
  }
  if (c.style == Chart::kShares) {
    l.yMax = 100;
    l.yTicks = {0, 25, 50, 75, 100};
  } else {
    double step = most > 0 ? NiceStep(most / 4) : 1;
    l.yMax = std::max(step, std::ceil(most / step) * step);
    for (double v = 0; v <= l.yMax + step / 2; v += step) l.yTicks.push_back(v);
  }
  double labelWidth = 0;
  for (double v : l.yTicks) {
    std::string t = Num(v) + (c.style == Chart::kShares ? "%" : "");
    l.yLabels.push_back({0, 0, TextWidth(t), kTextHeight, t});
    labelWidth = std::max(labelWidth, TextWidth(t));
  }
  l.left = kMargin + labelWidth + 6;
  l.right = kChartWidth - kMargin - TextWidth("0000-00") / 2;
  for (size_t i = 0; i < l.yTicks.size(); ++i) {
    LabelBox& b = l.yLabels[i];
    b.x = l.left - 6 - b.width;
    b.y = ValueY(l, l.yTicks[i]) - kTextHeight / 2;
  }

  // The positions' axis: every k-th tick, the smallest k whose labels keep
  // apart and inside the chart.
  for (size_t k = 1; k <= std::max<size_t>(1, c.ticks.size()); ++k) {
    std::vector<LabelBox> boxes;
    bool fits = true;
    for (size_t i = 0; i < c.ticks.size(); i += k) {
      const auto& [at, text] = c.ticks[i];
      LabelBox b{PositionX(l, c, at) - TextWidth(text) / 2, l.bottom + 6, TextWidth(text),
                 kTextHeight, text};
      // Not under the values' labels, not out of the chart.
      if (b.x < l.left - 4 || b.x + b.width > kChartWidth) continue;
      if (!boxes.empty() && b.x < boxes.back().x + boxes.back().width + kGap) {
        fits = false;
        break;
      }
      boxes.push_back(b);
    }
    if (fits) {
      l.xLabels = boxes;
      break;
    }
  }
  return l;
}

std::string ChartSvg(const Chart& c, const ChartColors& colors, std::string_view board,
                     bool standalone) {
  ChartLayout l = LayOutChart(c);
  auto color = [](int pc) { return std::string(kVgaColors[pc & 15]); };
  auto text = [&](const LabelBox& b, int pc, const char* extra = "") {
    return "<text x=\"" + Num(b.x) + "\" y=\"" + Num(b.y + kTextHeight - 3) + "\" fill=\"" +
           color(pc) + "\"" + extra + ">" + XmlEscape(b.text) + "</text>\n";
  };
  std::string out;
  if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(kChartWidth) + " " +
         Num(kChartHeight) + "\" width=\"" + Num(kChartWidth) + "\" height=\"" +
         Num(kChartHeight) + "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
         Num(kFontSize) + "\" role=\"img\" aria-label=\"" + XmlEscape(c.title) + "\">\n";
  if (standalone) out += "<title>" + XmlEscape(board) + ": " + XmlEscape(c.title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  out += text(l.title, colors.text, " font-weight=\"bold\"");
  for (size_t i = 0; i < l.legend.size(); ++i) {
    const LabelBox& b = l.legend[i];
    out += "<rect x=\"" + Num(b.x - kSwatch - 4) + "\" y=\"" + Num(b.y + 2) + "\" width=\"" +
           Num(kSwatch) + "\" height=\"" + Num(kSwatch) + "\" fill=\"" + color(c.series[i].color) +
           "\"/>\n" + text(b, colors.text);
  }
  for (size_t i = 0; i < l.yTicks.size(); ++i) {
    double y = ValueY(l, l.yTicks[i]);
    out += "<line x1=\"" + Num(l.left) + "\" x2=\"" + Num(l.right) + "\" y1=\"" + Num(y) +
           "\" y2=\"" + Num(y) + "\" stroke=\"" + color(colors.axis) + "\" stroke-width=\"" +
           (i == 0 ? "1" : "0.5") + "\"/>\n" + text(l.yLabels[i], colors.text);
  }
  out += "<line x1=\"" + Num(l.left) + "\" x2=\"" + Num(l.left) + "\" y1=\"" + Num(l.top) +
         "\" y2=\"" + Num(l.bottom) + "\" stroke=\"" + color(colors.axis) + "\"/>\n";
  for (const LabelBox& b : l.xLabels) {
    double x = b.x + b.width / 2;
    out += "<line x1=\"" + Num(x) + "\" x2=\"" + Num(x) + "\" y1=\"" + Num(l.bottom) + "\" y2=\"" +
           Num(l.bottom + 4) + "\" stroke=\"" + color(colors.axis) + "\"/>\n" +
           text(b, colors.date, " text-anchor=\"start\"");
  }
  double slot = (l.right - l.left) / std::max(1, c.positions);
  double barWidth = std::max(0.6, slot * 0.8);
  if (c.positions == 0) {
    LabelBox none{l.left + 8, (l.top + l.bottom) / 2 - kTextHeight / 2, 0, kTextHeight,
                  c.empty};
    out += text(none, colors.text);
  } else if (c.style == Chart::kLines) {
    for (const ChartSeries& s : c.series) {
      std::string points;
      for (int at = 0; at < c.positions; ++at)
        points += (at ? " " : "") + Num(PositionX(l, c, at)) + "," +
                  Num(ValueY(l, std::max<double>(0, s.values[at])));
      out += "<polyline fill=\"none\" stroke=\"" + color(s.color) +
             "\" stroke-width=\"1.5\" points=\"" + points + "\"/>\n";
      // A few points are marked, or a single one would not show.
      if (c.positions <= 60)
        for (int at = 0; at < c.positions; ++at)
          out += "<circle cx=\"" + Num(PositionX(l, c, at)) + "\" cy=\"" +
                 Num(ValueY(l, std::max<double>(0, s.values[at]))) + "\" r=\"2.5\" fill=\"" +
                 color(s.color) + "\"/>\n";
    }
  } else {
    for (int at = 0; at < c.positions; ++at) {
      double total = static_cast<double>(Stacked(c, at)), base = 0;
      if (total <= 0) continue;
      for (const ChartSeries& s : c.series) {
        double v = std::max<double>(0, s.values[at]);
        if (c.style == Chart::kShares) v = v * 100 / total;
        if (v <= 0) continue;
        double y0 = ValueY(l, base), y1 = ValueY(l, base + v);
        int pc = at == c.highlight && c.series.size() == 1 ? c.highlightColor : s.color;
        out += "<rect x=\"" + Num(PositionX(l, c, at) - barWidth / 2) + "\" y=\"" + Num(y1) +
               "\" width=\"" + Num(barWidth) + "\" height=\"" + Num(y0 - y1) + "\" fill=\"" +
               color(pc) + "\"/>\n";
        base += v;
      }
    }
  }
  return out + "</svg>\n";
}

namespace {

// A field's PC colour, or its default when VORNEDAL.CFG holds no PC colour.
int FieldColor(const HistoryBoard& b, ColorField f) {
  static const BulletinSettings kDefaults = [] {
    BulletinSettings d;
    SetDefaults(d);
    return d;
  }();
  return ValidColor(b.settings.color(f), PipeCodeColor(kDefaults.color(f)));
}

struct Palette {
  int totals, today, rates, percents, category, date;
};

Palette FieldColors(const HistoryBoard& b) {
  return {FieldColor(b, ColorField::kTotals),      FieldColor(b, ColorField::kTodayTotals),
          FieldColor(b, ColorField::kBpsRates),    FieldColor(b, ColorField::kBpsPercents),
          FieldColor(b, ColorField::kCategory),    FieldColor(b, ColorField::kDate)};
}

}  // namespace

ChartColors PageColors(const HistoryBoard& b) {
  return {FieldColor(b, ColorField::kCategory), FieldColor(b, ColorField::kBbsName),
          FieldColor(b, ColorField::kDate), FieldColor(b, ColorField::kBorder)};
}

namespace {

// n colours for the series of one chart: the wished ones first, each only
// once, then the bright and the dark PC colours; never black.
std::vector<int> Distinct(std::vector<int> wished, size_t n) {
  std::vector<int> out;
  for (int c : {9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8}) wished.push_back(c);
  for (int c : wished)
    if (out.size() < n && c != 0 && std::find(out.begin(), out.end(), c) == out.end())
      out.push_back(c);
  return out;
}

using Values = std::vector<int64_t>;

// The six charts of counters in their order: the kind --svg knows each by
// before its period, its title (none: its one counter's chart label), how it
// is drawn and the counters it draws.
struct CounterChart {
  const char* kind;
  const char* title;
  Chart::Style style;
  std::vector<int> counters;
};
const CounterChart kCounterCharts[] = {
    {"calls", nullptr, Chart::kBars, {CounterIndex("calls")}},
    {"minutes", nullptr, Chart::kBars, {CounterIndex("minutesActive")}},
    {"users", nullptr, Chart::kBars, {CounterIndex("newUsers")}},
    {"messages", "Messages", Chart::kBars,
     {CounterIndex("publicPosts"), CounterIndex("privatePosts"), CounterIndex("netmailPosts")}},
    {"files", "Uploads and downloads", Chart::kLines,
     {CounterIndex("uploads"), CounterIndex("downloads")}},
    {"kilobytes", "Kilobytes uploaded and downloaded", Chart::kLines,
     {CounterIndex("uploadKB"), CounterIndex("downloadKB")}},
};
constexpr char kByMonth[] = "-by-month", kByDay[] = "-by-day", kSpeedsByYear[] = "speeds-by-year";

// Six charts over a run of counters, named for their period; empty says
// why a run without positions has none.
void CountersCharts(std::vector<Chart>& out, const std::vector<const Counters*>& at,
                    const std::vector<std::pair<int, std::string>>& ticks, const char* per,
                    const char* kindSuffix, int highlight, const Palette& p,
                    const std::string& empty) {
  int n = static_cast<int>(at.size());
  for (const CounterChart& spec : kCounterCharts) {
    size_t count = spec.counters.size();
    // One counter in the totals' colour, today marked; more in colours apart.
    std::vector<int> colors = count == 1 ? std::vector<int>{p.totals}
                                         : Distinct({p.totals, p.rates, p.percents}, count);
    colors.resize(std::max<size_t>(count, 1));
    Chart c{spec.kind + std::string(kindSuffix), "", spec.style, {}, ticks, n,
            count == 1 ? highlight : -1, p.today, empty};
    for (size_t i = 0; i < count; ++i) {
      int k = spec.counters[i];
      ChartSeries series{std::string(kHistoryCounters[k].chart), colors[i], {}};
      for (const Counters* sums : at) series.values.push_back(sums->counts[k]);
      c.series.push_back(series);
    }
    c.title = (spec.title ? std::string(spec.title) : c.series[0].name) + per;
    out.push_back(c);
  }
}

}  // namespace

std::vector<Chart> HistoryCharts(const HistoryBoard& b) {
  const HistoryFold& f = b.fold;
  Palette p = FieldColors(b);
  std::vector<Chart> out;

  // Months: labelled at each January, or at each month when the history is
  // shorter than two years.
  std::vector<const Counters*> months;
  std::vector<std::pair<int, std::string>> monthTicks;
  for (int m = f.firstMonth; m <= f.lastMonth; ++m) months.push_back(&f.months[m]);
  bool longSpan = f.lastMonth - f.firstMonth >= 24;
  for (int m = f.firstMonth; m <= f.lastMonth; ++m)
    if (!longSpan || m % 12 == 0)
      monthTicks.push_back({m - f.firstMonth, longSpan ? IsoMonth(m).substr(0, 4) : IsoMonth(m)});
  CountersCharts(out, months, monthTicks, " per month", kByMonth, -1, p, Chart().empty);

  // The 365 days ending today, labelled at the first of each month. In
  // 1980 the window starts before the calendar does: those days hold no
  // record and get no label.
  std::vector<const Counters*> days;
  std::vector<std::pair<int, std::string>> dayTicks;
  if (f.today) {
    for (int i = kWindowDays - 365; i < kWindowDays; ++i) {
      int day = WindowStart(f) + i;
      if (day >= 0 && DateOfDay(day).day == 1)
        dayTicks.push_back({static_cast<int>(days.size()), IsoMonth(MonthOfDay(day))});
      days.push_back(&f.days[i]);
    }
  }
  // Without a today there is no window, though the months may be full.
  CountersCharts(out, days, dayTicks, " per day", kByDay, f.today ? 364 : -1, p,
                 "The last record has no date");

  // The speed groups' shares, year by year.
  Chart speeds{kSpeedsByYear, "Calls by speed, share per year", Chart::kShares, {}, {}, 0, -1,
               p.today};
  std::vector<int> five = Distinct({p.rates, p.percents, p.totals, p.date, p.category}, 5);
  for (int g = 0; g < kSpeedGroups; ++g) speeds.series.push_back({std::string(kSpeedGroupFields[g].label), five[g], {}});
  if (f.lastMonth >= 0) {
    for (int y = f.firstMonth / 12; y <= f.lastMonth / 12; ++y) {
      for (int g = 0; g < kSpeedGroups; ++g) {
        int64_t sum = 0;
        for (int m = y * 12; m < y * 12 + 12; ++m) sum += f.months[m].speeds[g];
        speeds.series[g].values.push_back(sum);
      }
      speeds.ticks.push_back({speeds.positions++, std::to_string(kFirstYear + y)});
    }
  }
  out.push_back(speeds);
  return out;
}

const std::vector<std::string>& HistoryChartKinds() {
  static const std::vector<std::string> kKinds = [] {
    std::vector<std::string> k;
    for (const char* period : {kByMonth, kByDay})
      for (const CounterChart& spec : kCounterCharts) k.push_back(spec.kind + std::string(period));
    k.push_back(kSpeedsByYear);
    return k;
  }();
  return kKinds;
}
