#include "history/history_page.h"

#include "common/cp437.h"
#include "common/made_time.h"
#include "common/pc_colors.h"
#include "common/pipe_text.h"
#include "history/history_board.h"
#include "history/history_charts.h"
#include "history/history_summary.h"

namespace {

// A row of the table; value is HTML already.
std::string Row(const std::string& label, const std::string& value) {
  return "<tr><th>" + XmlEscape(label) + "</th><td>" + value + "</td></tr>\n";
}

std::string When(const std::string& date) { return "<span class=\"when\">" + date + "</span>"; }

}  // namespace

std::string HistoryPage(const HistoryBoard& b, int64_t made) {
  const HistoryFold& f = b.fold;
  ChartColors colors = PageColors(b);
  std::string name = Cp437ToUtf8(VisibleText(b.system.boardName));
  std::string heading = name.find_first_not_of(' ') == std::string::npos ? "The board's history" : name;
  auto css = [](int pc) { return std::string(kVgaColors[pc & 15]); };
  // The charts come in two frames: the wide one at its own size or a little
  // larger, the narrow one on a phone, where it takes the width and its
  // labels come out as large. Dates and labels never break inside.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      XmlEscape(name) + ": the board's history</title>\n<style>\n"
      "body{margin:0 auto;padding:1em;max-width:760px;background:#000000;color:" +
      css(colors.text) +
      ";font-family:\"DejaVu Sans Mono\",Menlo,Consolas,monospace;font-size:16px}\n"
      "h1{color:" + css(colors.title) + ";font-size:1.4em;margin:.5em 0}\n"
      "h2{font-size:1.1em;margin:1.5em 0 .3em}\nsection{margin:1em 0}\n"
      "svg{display:block;width:100%;height:auto}\nsvg.narrow{display:none;max-width:500px}\n"
      "@media (max-width:767px){body{padding:.5em}svg.wide{display:none}svg.narrow{display:block}}\n"
      ".when{color:" + css(colors.date) + ";white-space:nowrap}\n"
      "table{border-collapse:collapse}\n"
      "th,td{padding:.15em .8em;border-bottom:1px solid " + css(colors.axis) + "}\n"
      "th{text-align:left;font-weight:normal;white-space:nowrap}\ntd{text-align:right}\n"
      "</style>\n</head>\n<body>\n<main>\n<h1>" + XmlEscape(heading) + "</h1>\n";
  out += "<p>" + Records(f.records);
  if (f.undated) out += " (" + std::to_string(f.undated) + " without a date)";
  if (f.lastMonth >= 0)
    out += ", " + When(IsoMonth(f.firstMonth)) + " to " +
           When(f.today ? IsoDate(*f.today) : IsoMonth(f.lastMonth));
  out += ". Made " + When(MadeTimeElement(made)) + ".</p>\n";

  for (const Chart& c : HistoryCharts(b))
    out += "<section>\n<h2>" + XmlEscape(c.title) + "</h2>\n" +
           ChartSvg(c, colors, name, false, kPageWideFrame) +
           ChartSvg(c, colors, name, false, kPageNarrowFrame) + "</section>\n";

  BusiestTimes busiest = FindBusiest(f);
  out += "<section>\n<h2>All-time totals and records</h2>\n<table>\n";
  for (int k = 0; k < kCounterCount; ++k)
    out += Row(std::string(kHistoryCounters[k].label), std::to_string(f.totals.counts[k]));
  for (int g = 0; g < kSpeedGroups; ++g)
    out += Row("Calls at " + std::string(kSpeedGroupFields[g].label), std::to_string(f.totals.speeds[g]));
  auto record = [](const Busiest& r, const std::string& when) {
    return r.Found() ? when + ": " + Calls(r.calls) : std::string("none");
  };
  out += Row("Busiest day", record(busiest.day, When(IsoDate(busiest.day.start))));
  out += Row("Busiest week", record(busiest.week, When(IsoDate(busiest.week.start)) + " to " +
                                                      When(IsoDate(busiest.week.start + 6))));
  out += Row("Busiest month", record(busiest.month, When(IsoMonth(busiest.month.start))));
  return out + "</table>\n</section>\n</main>\n</body>\n</html>\n";
}
