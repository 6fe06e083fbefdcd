#include "history/history_summary.h"

#include <algorithm>

#include "common/cp437.h"
#include "common/pipe_text.h"
#include "history/history_board.h"

namespace {

std::string Padded(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string Line(std::string_view label, const std::string& value) {
  return Padded(std::string(label) + ":", 16) + value + "\n";
}

}  // namespace

std::string Calls(int64_t n) { return std::to_string(n) + (n == 1 ? " call" : " calls"); }
std::string Records(uint64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

std::string HistorySummary(const HistoryBoard& b) {
  const HistoryFold& f = b.fold;
  std::string out = Line("Board", Cp437ToUtf8(VisibleText(b.system.boardName)));
  std::string records = Records(f.records);
  if (f.undated) records += ", " + std::to_string(f.undated) + " undated";
  out += Line("Records", records);
  out += Line("Today", f.today ? IsoDate(*f.today) : "no date (\"" + Cp437ToUtf8(b.last.date()) + "\")");
  for (int k = 0; k < kCounterCount; ++k)
    out += Line(kHistoryCounters[k].label, std::to_string(f.totals.counts[k]));
  BusiestTimes busiest = FindBusiest(f);
  out += Line("Busiest day", busiest.day.Found()
                                 ? IsoDate(busiest.day.start) + ", " + Calls(busiest.day.calls)
                                 : "none");
  out += Line("Busiest week", busiest.week.Found()
                                  ? IsoDate(busiest.week.start) + " to " +
                                        IsoDate(busiest.week.start + 6) + ", " +
                                        Calls(busiest.week.calls)
                                  : "none");
  out += Line("Busiest month", busiest.month.Found() ? IsoMonth(busiest.month.start) + ", " +
                                                           Calls(busiest.month.calls)
                                                     : "none");
  if (!f.today) return out;
  // Eight steps of a block, from one eighth up; an empty day is a space.
  static const char* const kSteps[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
  int64_t most = 0;
  for (int i = kWindowDays - kSummaryDays; i < kWindowDays; ++i) most = std::max(most, f.days[i].calls());
  std::string bars;
  for (int i = kWindowDays - kSummaryDays; i < kWindowDays; ++i) {
    int64_t c = f.days[i].calls();
    bars += c == 0 ? " " : kSteps[std::min<int64_t>(7, (c * 8 - 1) / most)];
  }
  out += Line("Last 30 days", IsoDate(WindowStart(f) + kWindowDays - kSummaryDays) + " to " +
                                  IsoDate(*f.today) + ", at most " + Calls(most) + " a day");
  out += Padded("", 16) + "|" + bars + "|\n";
  return out;
}
