#include "history/history_charts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/memory_console.h"
#include "history/history_board.h"
#include "history/history_page.h"
#include "history/history_summary.h"
#include "testing/test_board.h"

namespace {


HistoryBoard& Load(const std::vector<HistoryDay>& days, const std::string& name = "Board") {
  TestBoard t;
  t.history = days;
  t.boardName = name;
  MemoryDisk disk;
  t.Put(disk);
  MemoryConsole console;
  static HistoryBoard board;
  LoadHistoryBoard(console, disk, board);
  return board;
}

std::string Stored(int day) { return ShortDate(day); }

// Boards of every shape: one day, a year, the whole hundred years, huge
// values, nothing dated.
std::vector<std::vector<HistoryDay>> Shapes() {
  std::vector<std::vector<HistoryDay>> shapes;
  shapes.push_back({{.date = "07/31/96", .calls = 5, .uploads = 1}});
  std::vector<HistoryDay> year, century, huge;
  for (int d = 0; d < 366; ++d)
    year.push_back({.date = Stored(*ParseHistoryDate("08/01/95") + d),
                    .speedCounts = {1, 0, 0, 2, 0, 0, 3, 0, 4, 0, 0, 0, 0, 0, 5},
                    .calls = static_cast<uint16_t>(d % 50), .downloadKB = d * 100});
  for (int d = 0; d < kDayCount; d += 9)
    century.push_back({.date = Stored(d), .speedCounts = {static_cast<uint16_t>(d % 7)},
                       .calls = static_cast<uint16_t>(d % 301), .publicPosts = 3});
  century.push_back({.date = "12/31/79", .calls = 1});
  huge.assign(20000, HistoryDay{.date = "07/31/96", .minutesActive = 65535, .calls = 65535,
                                .uploadKB = 2147483647});
  shapes.push_back(year);
  shapes.push_back(century);
  shapes.push_back(huge);
  shapes.push_back({{.date = "never", .calls = 3}});
  return shapes;
}

TEST(LayOutChart, NoLabelOverlapsAnotherOrLeavesItsChart) {
  for (const auto& shape : Shapes()) {
    const HistoryBoard& board = Load(shape);
    std::vector<Chart> charts = HistoryCharts(board);
    ASSERT_EQ(charts.size(), HistoryChartKinds().size());
    for (size_t i = 0; i < charts.size(); ++i) {
      const Chart& c = charts[i];
      EXPECT_EQ(c.kind, HistoryChartKinds()[i]);
      for (const ChartFrame& frame : {ChartFrame{}, kPageWideFrame, kPageNarrowFrame}) {
        ChartLayout l = LayOutChart(c, frame);
        std::string where = c.kind + " in " + std::to_string(static_cast<int>(frame.width));
        std::vector<LabelBox> boxes = l.Boxes();
        for (size_t a = 0; a < boxes.size(); ++a) {
          const LabelBox& b = boxes[a];
          EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= frame.width &&
                      b.y + b.height <= frame.height)
              << where << " " << b.text << " at " << b.x << "," << b.y;
          for (size_t k = a + 1; k < boxes.size(); ++k) {
            const LabelBox& o = boxes[k];
            EXPECT_FALSE(b.x < o.x + o.width && o.x < b.x + b.width && b.y < o.y + o.height &&
                         o.y < b.y + b.height)
                << where << ": " << b.text << " and " << o.text;
          }
        }
        // Labels stand beside the plot, never in it; a partial period's
        // label is always among them.
        for (const LabelBox& b : l.xLabels) EXPECT_GE(b.y, l.bottom) << where;
        for (const LabelBox& b : l.yLabels) EXPECT_LE(b.x + b.width, l.left) << where;
        if (!c.ticks.empty()) {
          EXPECT_FALSE(l.xLabels.empty()) << where;
        }
        for (const ChartTick& t : c.ticks) {
          if (!t.partial) continue;
          EXPECT_TRUE(std::any_of(l.xLabels.begin(), l.xLabels.end(),
                                  [&](const LabelBox& b) { return b.text == t.text; }))
              << where << ": " << t.text;
        }
        EXPECT_GE(l.yTicks.back(), 0);
        EXPECT_EQ(l.title.text.empty(), !frame.titled) << where;
      }
    }
  }
}

// The texts of the values' axis, from the bottom up.
std::vector<std::string> AxisTexts(const Chart& c) {
  std::vector<std::string> out;
  for (const LabelBox& b : LayOutChart(c).yLabels) out.push_back(b.text);
  return out;
}

TEST(LayOutChart, AxisValuesAreGroupedNumbers) {
  struct Case {
    std::vector<int64_t> values;
    std::vector<std::string> labels;
  } cases[] = {
      {{1}, {"0", "0.5", "1"}},
      {{2}, {"0", "0.5", "1", "1.5", "2"}},
      {{7}, {"0", "2", "4", "6", "8"}},
      {{3000}, {"0", "1,000", "2,000", "3,000"}},
      {{190000}, {"0", "50,000", "100,000", "150,000", "200,000"}},
      {{4000000}, {"0", "1,000,000", "2,000,000", "3,000,000", "4,000,000"}},
      {{3, 1234567}, {"0", "500,000", "1,000,000", "1,500,000"}},
      {{80000000000}, {"0", "20,000,000,000", "40,000,000,000", "60,000,000,000", "80,000,000,000"}},
      {{int64_t{9} << 50},
       {"0", "5,000,000,000,000,000", "10,000,000,000,000,000", "15,000,000,000,000,000"}},
      {{4000000000000000000},
       {"0", "1,000,000,000,000,000,000", "2,000,000,000,000,000,000", "3,000,000,000,000,000,000",
        "4,000,000,000,000,000,000"}},
  };
  for (const Case& t : cases) {
    for (Chart::Style style : {Chart::kBars, Chart::kLines}) {
      Chart c{"c", "A chart", style, {{"A", 7, t.values}}, {}, static_cast<int>(t.values.size())};
      EXPECT_EQ(AxisTexts(c), t.labels) << t.values.back();
      // Each is drawn, and its line at a coordinate without an exponent.
      std::string svg = ChartSvg(c, {}, "Board", true);
      for (const std::string& label : t.labels)
        EXPECT_NE(svg.find(">" + label + "</text>"), std::string::npos) << label;
      EXPECT_EQ(svg.find("e+"), std::string::npos) << svg;
    }
  }
  EXPECT_EQ(AxisNumber(-1234.5), "-1,234.5");
  EXPECT_EQ(AxisNumber(999), "999");
}

// The days of the window before 1980 lie outside the calendar: no label
// stands there, and every other first of a month carries its own. The one
// record is the history: its month is covered only from or to that day.
TEST(HistoryCharts, DayLabelsAreTheFirstsOfTheMonthsFrom1980) {
  struct Case {
    std::string today;
    size_t count;
    std::pair<int, std::string> first, last;
  } cases[] = {
      {"01/01/80", 1, {364, "1980-01 to 01/01"}, {364, "1980-01 to 01/01"}},
      {"03/01/80", 3, {304, "1980-01"}, {364, "1980-03 to 03/01"}},
      {"12/30/80", 12, {0, "1980-01"}, {335, "1980-12 from 12/30 to 12/30"}},
      {"12/31/80", 11, {30, "1980-02"}, {334, "1980-12 from 12/31"}},
      {"07/31/96", 11, {30, "1995-09"}, {334, "1996-07 from 07/31"}},
  };
  auto tick = [](const ChartTick& t) { return std::pair{t.at, t.text}; };
  for (const Case& t : cases) {
    const HistoryBoard& board = Load({{.date = t.today, .calls = 2}});
    std::vector<Chart> charts = HistoryCharts(board);
    for (const Chart& c : charts) {
      if (!c.kind.ends_with("-by-day")) continue;
      ASSERT_EQ(c.positions, 365) << t.today;
      ASSERT_EQ(c.ticks.size(), t.count) << t.today << " " << c.kind;
      EXPECT_EQ(tick(c.ticks.front()), t.first) << t.today;
      EXPECT_EQ(tick(c.ticks.back()), t.last) << t.today;
      for (const ChartTick& k : c.ticks) {
        EXPECT_EQ(IsoDate(*board.fold.today - 364 + k.at), k.text.substr(0, 7) + "-01") << t.today;
        EXPECT_EQ(k.partial, k.text.size() > 7) << k.text;
      }
      EXPECT_EQ(c.series[0].values.back(), c.kind == "calls-by-day" ? 2 : 0);
    }
  }
}

// A first or last month or year that the history covers only in part says
// so in its label, and the label is drawn in every frame.
TEST(HistoryCharts, PartlyCoveredPeriodsSaySo) {
  struct Case {
    std::string from, to;
    std::string kind, first, last;  // the chart's first and last labels
  } cases[] = {
      {"03/15/05", "04/30/13", "calls-by-month", "2006", "2013 to 04/30"},
      {"03/15/05", "04/30/13", "speeds-by-year", "2005 from 03/15", "2013 to 04/30"},
      {"03/15/05", "04/30/13", "calls-by-day", "2012-05", "2013-04"},
      {"01/02/05", "12/31/07", "calls-by-month", "2005 from 01/02", "2007"},
      {"03/15/05", "04/17/06", "calls-by-month", "2005-03 from 03/15", "2006-04 to 04/17"},
      {"03/15/05", "04/17/06", "calls-by-day", "2005-05", "2006-04 to 04/17"},
      {"03/01/05", "03/31/05", "speeds-by-year", "2005 from 03/01 to 03/31",
       "2005 from 03/01 to 03/31"},
      {"01/01/05", "12/31/05", "speeds-by-year", "2005", "2005"},
  };
  for (const Case& t : cases) {
    const HistoryBoard& board = Load({{.date = t.from, .calls = 2}, {.date = t.to, .calls = 3}});
    for (const Chart& c : HistoryCharts(board)) {
      if (c.kind != t.kind) continue;
      ASSERT_FALSE(c.ticks.empty()) << t.from << " " << c.kind;
      EXPECT_EQ(c.ticks.front().text, t.first) << t.from << " " << c.kind;
      EXPECT_EQ(c.ticks.back().text, t.last) << t.from << " " << c.kind;
      for (const ChartFrame& frame : {ChartFrame{}, kPageNarrowFrame}) {
        std::string svg = ChartSvg(c, {}, "Board", false, frame);
        for (const ChartTick& k : c.ticks) {
          if (!k.partial) continue;
          EXPECT_NE(svg.find(">" + k.text + "</text>"), std::string::npos) << k.text;
        }
      }
    }
  }
}

// A chart without positions says why: the months have no dated record, or
// the day charts have no today, because the last record has no date.
TEST(ChartSvg, AnEmptyChartSaysWhy) {
  const std::string kNoRecords = "No dated records", kNoToday = "The last record has no date";
  struct Case {
    std::vector<HistoryDay> days;
    std::string byMonth, byDay, speeds;  // each chart's text; empty: drawn
  } cases[] = {
      {{{.date = "07/30/96", .calls = 5}, {.date = "07/31/96", .calls = 3}}, "", "", ""},
      {{{.date = "07/30/96", .calls = 5}, {.date = "never", .calls = 3}}, "", kNoToday, ""},
      {{{.date = "never", .calls = 3}}, kNoRecords, kNoToday, kNoRecords},
  };
  for (const Case& t : cases) {
    const HistoryBoard& board = Load(t.days);
    for (const Chart& c : HistoryCharts(board)) {
      const std::string& want = c.kind.ends_with("-by-month") ? t.byMonth
                                : c.kind.ends_with("-by-day") ? t.byDay
                                                              : t.speeds;
      EXPECT_EQ(c.positions == 0, !want.empty()) << c.kind;
      std::string svg = ChartSvg(c, PageColors(board), "Board", false);
      for (const std::string& text : {kNoRecords, kNoToday})
        EXPECT_EQ(svg.find(">" + text + "</text>") != std::string::npos, text == want)
            << c.kind << ": " << text;
    }
  }
}

// The page's records count calls as the summary does: one call, two calls.
TEST(HistoryPage, RecordsCountCallsAsTheSummaryDoes) {
  struct Case {
    std::vector<HistoryDay> days;
    std::string day, week, month;  // as the page's table and the summary give them
  } cases[] = {
      {{{.date = "07/31/96", .calls = 1}}, "1 call", "1 call", "1 call"},
      {{{.date = "07/30/96", .calls = 1}, {.date = "07/31/96", .calls = 1}},
       "1 call", "2 calls", "2 calls"},
      {{{.date = "07/01/96", .calls = 0}, {.date = "07/31/96", .calls = 12}},
       "12 calls", "12 calls", "12 calls"},
  };
  for (const Case& t : cases) {
    const HistoryBoard& board = Load(t.days);
    std::string page = HistoryPage(board, 0), summary = HistorySummary(board);
    for (const auto& [label, calls] : {std::pair{"Busiest day", t.day},
                                       {"Busiest week", t.week}, {"Busiest month", t.month}}) {
      size_t row = page.find("<tr><th>" + std::string(label) + "</th><td>");
      ASSERT_NE(row, std::string::npos) << label;
      std::string cell = page.substr(row, page.find("</td>", row) - row);
      EXPECT_TRUE(cell.ends_with(": " + calls)) << cell;
      EXPECT_NE(summary.find(", " + calls + "\n"), std::string::npos) << summary;
    }
    // And the records, one or more.
    std::string records = t.days.size() == 1 ? "1 record" : std::to_string(t.days.size()) + " records";
    EXPECT_NE(page.find("<p>" + records), std::string::npos) << page.substr(0, 2000);
    EXPECT_NE(summary.find(records + "\n"), std::string::npos) << summary;
  }
}

TEST(ChartSvg, TheBoardsNameIsEscaped) {
  const HistoryBoard& board = Load({{.date = "07/31/96", .calls = 5}}, "<A&B \"C\">");
  std::string svg =
      ChartSvg(HistoryCharts(board)[0], PageColors(board), "<A&B \"C\">", true);
  EXPECT_NE(svg.find("<title>&lt;A&amp;B &quot;C&quot;&gt;: Calls per month</title>"),
            std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("<A&B"), std::string::npos);
}

TEST(PageColors, ACodeOutsideThePcColoursGivesTheFieldsDefault) {
  TestBoard t;
  t.settings.setColor(ColorField::kCategory, "22");  // a background
  t.settings.setColor(ColorField::kDate, "x");
  t.settings.setColor(ColorField::kBorder, "01");
  MemoryDisk disk;
  t.Put(disk);
  MemoryConsole console;
  static HistoryBoard board;
  LoadHistoryBoard(console, disk, board);
  BulletinSettings defaults;
  SetDefaults(defaults);
  ChartColors c = PageColors(board);
  EXPECT_EQ(c.text, std::stoi(defaults.categoryColor()));
  EXPECT_EQ(c.date, std::stoi(defaults.dateColor()));
  EXPECT_EQ(c.axis, 1);
}

}  // namespace
