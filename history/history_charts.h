// The charts of the web page, drawn as SVG by hand: a few bars, lines and
// texts need no library. Every text's box is laid out before drawing, so
// labels can be kept apart and inside their chart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct HistoryBoard;

inline constexpr double kChartWidth = 720, kChartHeight = 240;

// The box a chart is laid out in, in the SVG's own units, which the page
// scales to its width: the wide one alone and on a wide screen, a narrow
// and taller one on a phone, where the same units come out about as large.
struct ChartFrame {
  double width = kChartWidth, height = kChartHeight;
  bool titled = true;      // the title drawn in the chart; the page heads it instead
  const char* name = "";   // the <svg>'s class, for the page's choice of frame
};
inline constexpr ChartFrame kPageWideFrame{kChartWidth, kChartHeight, false, "wide"};
inline constexpr ChartFrame kPageNarrowFrame{340, 300, false, "narrow"};

// A position that may carry an axis label. partial: the history covers its
// period only in part, and its label says so; such a label is kept before
// its neighbours.
struct ChartTick {
  int at = 0;
  std::string text;
  bool partial = false;
};

struct ChartSeries {
  std::string name;
  int color = 7;  // a PC colour, 0 to 15
  std::vector<int64_t> values;  // one per position; below 0 drawn as 0
};

struct Chart {
  std::string kind;   // the name --svg knows it by
  std::string title;
  enum Style { kBars, kLines, kShares } style = kBars;  // bars stack; shares stack to 100%
  std::vector<ChartSeries> series;
  std::vector<ChartTick> ticks;  // in order
  int positions = 0;
  int highlight = -1;  // the position of today, drawn in highlightColor
  int highlightColor = 7;
  std::string empty = "No dated records";  // shown without positions: why
};

// The colours of everything that is not a series.
struct ChartColors {
  int text = 7, title = 7, date = 7, axis = 7;  // title: the board's name
};

struct LabelBox {
  double x = 0, y = 0, width = 0, height = 0;
  std::string text;
};

struct ChartLayout {
  ChartFrame frame;
  double left = 0, top = 0, right = 0, bottom = 0;  // the plot area
  double yMax = 1;
  std::vector<double> yTicks;
  std::vector<LabelBox> yLabels, xLabels, legend;  // legend: texts after their swatches
  LabelBox title;  // empty in a frame without a title
  std::vector<LabelBox> Boxes() const;  // every text of the chart
};

ChartLayout LayOutChart(const Chart& chart, const ChartFrame& frame = {});

// One chart as an <svg> element; standalone adds the XML declaration and a
// title naming the board.
std::string ChartSvg(const Chart& chart, const ChartColors& colors, std::string_view board,
                     bool standalone, const ChartFrame& frame = {});

// A value of the values' axis as a reader takes it: thousands grouped by
// commas ("50,000"), at most one decimal, never an exponent.
std::string AxisNumber(double value);

// The page's charts in its order: per month over the whole history, per day
// over the 365 days ending today, and the speed groups' shares per year.
std::vector<Chart> HistoryCharts(const HistoryBoard& board);
const std::vector<std::string>& HistoryChartKinds();

// The colours VORNEDAL.CFG gives the page.
ChartColors PageColors(const HistoryBoard& board);

// <, >, &, " and ' as entities.
std::string XmlEscape(std::string_view text);
