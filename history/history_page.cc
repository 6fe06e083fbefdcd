#include "history/history_page.h"

#include "common/cp437.h"
#include "common/pc_colors.h"
#include "common/pipe_text.h"
#include "history/history_board.h"
#include "history/history_charts.h"
#include "history/history_summary.h"

namespace {

std::string Row(const std::string& label, const std::string& value) {
  return "<tr><th>" + XmlEscape(label) + "</th><td>" + XmlEscape(value) + "</td></tr>\n";
}

}  // namespace

std::string HistoryPage(const HistoryBoard& b, std::string_view generated) {
  const HistoryFold& f = b.fold;
  ChartColors colors = PageColors(b);
  std::string name = Cp437ToUtf8(VisibleText(b.system.boardName));
  auto css = [](int pc) { return std::string(kVgaColors[pc & 15]); };
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      XmlEscape(name) + ": the board's history</title>\n<style>\n"
      "body{margin:0 auto;padding:1em;max-width:760px;background:#000000;color:" +
      css(colors.text) +
      ";font-family:\"DejaVu Sans Mono\",Menlo,Consolas,monospace}\n"
      "h1{color:" + css(colors.title) + ";font-size:1.6em}\n"
      "h2{font-size:1.1em;margin:1.5em 0 .3em}\nsection{margin:1em 0}\n"
      "svg{display:block;max-width:100%;height:auto}\n"
      ".when{color:" + css(colors.date) + "}\n"
      "table{border-collapse:collapse}\n"
      "th,td{padding:.15em .8em;border-bottom:1px solid " + css(colors.axis) + "}\n"
      "th{text-align:left;font-weight:normal}\ntd{text-align:right}\n"
      "</style>\n</head>\n<body>\n<h1>" + XmlEscape(name) + "</h1>\n";
  out += "<p>" + Records(f.records);
  if (f.undated) out += " (" + std::to_string(f.undated) + " without a date)";
  if (f.lastMonth >= 0)
    out += ", <span class=\"when\">" + IsoMonth(f.firstMonth) + "</span> to <span class=\"when\">" +
           (f.today ? IsoDate(*f.today) : IsoMonth(f.lastMonth)) + "</span>";
  out += ". Made <span class=\"when\">" + XmlEscape(generated) + "</span>.</p>\n";

  for (const Chart& c : HistoryCharts(b))
    out += "<section>\n" + ChartSvg(c, colors, name, false) + "</section>\n";

  BusiestTimes busiest = FindBusiest(f);
  out += "<section>\n<h2>All-time totals and records</h2>\n<table>\n";
  for (int k = 0; k < kCounterCount; ++k)
    out += Row(std::string(kHistoryCounters[k].label), std::to_string(f.totals.counts[k]));
  for (int g = 0; g < kSpeedGroups; ++g)
    out += Row("Calls at " + std::string(kSpeedGroupFields[g].label), std::to_string(f.totals.speeds[g]));
  auto record = [](const Busiest& r, const std::string& when) {
    return r.Found() ? when + ": " + Calls(r.calls) : std::string("none");
  };
  out += Row("Busiest day", record(busiest.day, IsoDate(busiest.day.start)));
  out += Row("Busiest week", record(busiest.week, IsoDate(busiest.week.start) + " to " +
                                                      IsoDate(busiest.week.start + 6)));
  out += Row("Busiest month", record(busiest.month, IsoMonth(busiest.month.start)));
  return out + "</table>\n</section>\n</body>\n</html>\n";
}
