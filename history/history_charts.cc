#include "history/history_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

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
  std::vector<LabelBox> all;
  if (!title.text.empty()) all.push_back(title);
  for (const auto* v : {&yLabels, &xLabels, &legend}) all.insert(all.end(), v->begin(), v->end());
  return all;
}

std::string AxisNumber(double v) {
  std::string plain = Num(v), out;
  size_t sign = plain[0] == '-' ? 1 : 0, point = std::min(plain.find('.'), plain.size());
  out.append(plain, 0, sign);
  for (size_t at = sign; at < point; ++at) {
    if (at > sign && (point - at) % 3 == 0) out += ',';
    out += plain[at];
  }
  out.append(plain, point, std::string::npos);
  return out;
}

namespace {

bool Apart(const LabelBox& a, const LabelBox& b) {
  return a.x + a.width + kGap <= b.x || b.x + b.width + kGap <= a.x;
}

// The positions' axis: the labels that cover their partial periods first,
// then every k-th of the others, the smallest k whose labels keep apart
// from each other; one that would meet a partial label is left out.
std::vector<LabelBox> PositionLabels(const ChartLayout& l, const Chart& c) {
  // A label under its tick, moved inward to stay in the chart, as long as
  // it still stands under the tick and not under the values' labels.
  auto boxAt = [&](const ChartTick& t, LabelBox* b) {
    double centre = PositionX(l, c, t.at), width = TextWidth(t.text);
    double x = std::min(centre - width / 2, l.frame.width - width);
    x = std::max(x, l.left - 4);
    *b = {x, l.bottom + 6, width, kTextHeight, t.text};
    return x <= centre && centre <= x + width && x + width <= l.frame.width;
  };
  std::vector<LabelBox> kept;
  for (const ChartTick& t : c.ticks) {
    LabelBox b;
    if (t.partial && boxAt(t, &b) &&
        std::all_of(kept.begin(), kept.end(), [&](const LabelBox& o) { return Apart(o, b); }))
      kept.push_back(b);
  }
  for (size_t k = 1; k <= std::max<size_t>(1, c.ticks.size()); ++k) {
    std::vector<LabelBox> others;
    bool fits = true;
    for (size_t i = 0; i < c.ticks.size() && fits; i += k) {
      LabelBox b;
      if (c.ticks[i].partial || !boxAt(c.ticks[i], &b)) continue;
      if (!std::all_of(kept.begin(), kept.end(), [&](const LabelBox& o) { return Apart(o, b); }))
        continue;
      fits = others.empty() || Apart(others.back(), b);
      others.push_back(b);
    }
    if (!fits) continue;
    std::vector<LabelBox> boxes = kept;
    boxes.insert(boxes.end(), others.begin(), others.end());
    std::sort(boxes.begin(), boxes.end(),
              [](const LabelBox& a, const LabelBox& b) { return a.x < b.x; });
    return boxes;
  }
  return kept;
}

}  // namespace

ChartLayout LayOutChart(const Chart& c, const ChartFrame& frame) {
  ChartLayout l;
  l.frame = frame;
  double width = frame.width;
  // The title on the first row; the legend to its right, or on rows of its
  // own from the left, as many as it takes.
  double row = kMargin, x = kMargin;
  bool rows = false;  // a row of text stands above the plot
  if (frame.titled) {
    l.title = {kMargin, kMargin, TextWidth(c.title), kTextHeight, c.title};
    x = kMargin + l.title.width + 2 * kGap;
    rows = true;
  }
  if (c.series.size() > 1) {
    double all = 0;
    for (const ChartSeries& s : c.series) all += kSwatch + 4 + TextWidth(s.name) + kGap;
    if (width - kMargin - all + kGap >= x)
      x = width - kMargin - all + kGap;
    else if (rows)
      x = kMargin, row += kTextHeight + 4;
    else
      x = kMargin;
    for (const ChartSeries& s : c.series) {
      double item = kSwatch + 4 + TextWidth(s.name);
      if (x > kMargin && x + item > width - kMargin) x = kMargin, row += kTextHeight + 4;
      l.legend.push_back({x + kSwatch + 4, row, TextWidth(s.name), kTextHeight, s.name});
      x += item + kGap;
    }
    rows = true;
  }
  // Without a row above it, the plot leaves room for its top value's label.
  l.top = rows ? row + kTextHeight + 12 : kMargin + kTextHeight / 2;
  l.bottom = frame.height - kMargin - kTextHeight - 6;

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
    std::string t = AxisNumber(v) + (c.style == Chart::kShares ? "%" : "");
    l.yLabels.push_back({0, 0, TextWidth(t), kTextHeight, t});
    labelWidth = std::max(labelWidth, TextWidth(t));
  }
  l.left = kMargin + labelWidth + 6;
  l.right = width - kMargin - TextWidth("0000-00") / 2;
  for (size_t i = 0; i < l.yTicks.size(); ++i) {
    LabelBox& b = l.yLabels[i];
    b.x = l.left - 6 - b.width;
    b.y = ValueY(l, l.yTicks[i]) - kTextHeight / 2;
  }
  l.xLabels = PositionLabels(l, c);
  return l;
}

std::string ChartSvg(const Chart& c, const ChartColors& colors, std::string_view board,
                     bool standalone, const ChartFrame& frame) {
  ChartLayout l = LayOutChart(c, frame);
  auto color = [](int pc) { return std::string(kVgaColors[pc & 15]); };
  auto text = [&](const LabelBox& b, int pc, const char* extra = "") {
    return "<text x=\"" + Num(b.x) + "\" y=\"" + Num(b.y + kTextHeight - 3) + "\" fill=\"" +
           color(pc) + "\"" + extra + ">" + XmlEscape(b.text) + "</text>\n";
  };
  std::string out;
  if (standalone) out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  std::string width = Num(frame.width), height = Num(frame.height);
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  if (*frame.name) out += std::string(" class=\"") + frame.name + "\"";
  out += " viewBox=\"0 0 " + width + " " + height + "\" width=\"" + width + "\" height=\"" +
         height + "\" font-family=\"DejaVu Sans Mono, monospace\" font-size=\"" +
         Num(kFontSize) + "\" role=\"img\" aria-label=\"" + XmlEscape(c.title) + "\">\n";
  if (standalone) out += "<title>" + XmlEscape(board) + ": " + XmlEscape(c.title) + "</title>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#000000\"/>\n";
  if (frame.titled) out += text(l.title, colors.text, " font-weight=\"bold\"");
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
                    const std::vector<ChartTick>& ticks, const char* per,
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

namespace {

// MM/DD of a day.
std::string MonthAndDay(int day) {
  CivilDate d = DateOfDay(day);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d", d.month % 100, d.day % 100);
  return text;
}

// The label of the period from day first to day last, which the history
// covers from day from to day to: "2005", or "2005 from 03/15", "2005 to
// 04/30" where it covers the period only in part.
ChartTick CoveredTick(int at, std::string label, int first, int last, int from, int to) {
  bool late = from > first && from <= last, early = to < last && to >= first;
  if (late) label += " from " + MonthAndDay(from);
  if (early) label += " to " + MonthAndDay(to);
  return {at, label, late || early};
}

int LastDayOfMonth(int month) { return FirstDayOfMonth(month + 1) - 1; }

}  // namespace

std::vector<Chart> HistoryCharts(const HistoryBoard& b) {
  const HistoryFold& f = b.fold;
  Palette p = FieldColors(b);
  std::vector<Chart> out;

  // Months: labelled at each January, or at each month when the history is
  // shorter than two years.
  std::vector<const Counters*> months;
  std::vector<ChartTick> monthTicks;
  for (int m = f.firstMonth; m <= f.lastMonth; ++m) months.push_back(&f.months[m]);
  bool longSpan = f.lastMonth - f.firstMonth >= 24;
  for (int m = f.firstMonth; m <= f.lastMonth; ++m) {
    if (longSpan && m % 12 == 0)
      monthTicks.push_back(CoveredTick(m - f.firstMonth, IsoMonth(m).substr(0, 4),
                                       FirstDayOfMonth(m), LastDayOfMonth(m + 11), f.firstDated,
                                       f.lastDated));
    else if (!longSpan)
      monthTicks.push_back(CoveredTick(m - f.firstMonth, IsoMonth(m), FirstDayOfMonth(m),
                                       LastDayOfMonth(m), f.firstDated, f.lastDated));
  }
  CountersCharts(out, months, monthTicks, " per month", kByMonth, -1, p, Chart().empty);

  // The 365 days ending today, labelled at the first of each month. In
  // 1980 the window starts before the calendar does: those days hold no
  // record and get no label.
  std::vector<const Counters*> days;
  std::vector<ChartTick> dayTicks;
  if (f.today) {
    for (int i = kWindowDays - 365; i < kWindowDays; ++i) {
      int day = WindowStart(f) + i;
      if (day >= 0 && DateOfDay(day).day == 1) {
        int month = MonthOfDay(day);
        dayTicks.push_back(CoveredTick(static_cast<int>(days.size()), IsoMonth(month), day,
                                       LastDayOfMonth(month), f.firstDated, *f.today));
      }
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
      speeds.ticks.push_back(CoveredTick(speeds.positions++, std::to_string(kFirstYear + y),
                                         FirstDayOfMonth(y * 12), LastDayOfMonth(y * 12 + 11),
                                         f.firstDated, f.lastDated));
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
