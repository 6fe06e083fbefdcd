#include "history/history_json.h"

#include <cstdio>

#include "common/cp437.h"
#include "common/pipe_text.h"
#include "history/history_board.h"

namespace {

std::string Counts(const Counters& c) {
  std::string out;
  auto add = [&](std::string_view name, int64_t value) {
    out += std::string(out.empty() ? "\"" : ", \"") + std::string(name) + "\": " +
           std::to_string(value);
  };
  for (int k = 0; k < kCounterCount; ++k) add(kHistoryCounters[k].column, c.counts[k]);
  for (int g = 0; g < kSpeedGroups; ++g) add(kSpeedGroupFields[g].column, c.speeds[g]);
  return out;
}

std::string Record(const Busiest& b, const char* key, const std::string& when) {
  if (!b.Found()) return "null";
  return "{\"" + std::string(key) + "\": " + JsonString(when) +
         ", \"calls\": " + std::to_string(b.calls) + "}";
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string HistoryJson(const HistoryBoard& b, std::string_view generated) {
  const HistoryFold& f = b.fold;
  BusiestTimes busiest = FindBusiest(f);
  std::string out = "{\n";
  out += "  \"board\": " + JsonString(Cp437ToUtf8(VisibleText(b.system.boardName))) + ",\n";
  out += "  \"generated\": " + JsonString(generated) + ",\n";
  out += "  \"records\": " + std::to_string(f.records) + ",\n";
  out += "  \"undated\": " + std::to_string(f.undated) + ",\n";
  out += "  \"today\": " + (f.today ? JsonString(IsoDate(*f.today)) : "null") + ",\n";
  out += "  \"totals\": {" + Counts(f.totals) + "},\n";
  out += "  \"busiest\": {\"day\": " + Record(busiest.day, "date", IsoDate(busiest.day.start)) +
         ", \"week\": " + Record(busiest.week, "start", IsoDate(busiest.week.start)) +
         ", \"month\": " + Record(busiest.month, "month", IsoMonth(busiest.month.start)) + "},\n";
  out += "  \"months\": [";
  for (int m = f.firstMonth; m <= f.lastMonth; ++m)
    out += std::string(m > f.firstMonth ? ",\n" : "\n") + "    {\"month\": \"" + IsoMonth(m) +
           "\", " + Counts(f.months[m]) + "}";
  out += f.lastMonth >= f.firstMonth ? "\n  ],\n" : "],\n";
  out += "  \"days\": [";
  if (f.today) {
    for (int i = 0; i < kWindowDays; ++i) {
      int day = WindowStart(f) + i;
      out += std::string(i ? ",\n" : "\n") + "    {\"date\": \"" + IsoDate(day) + "\", " +
             Counts(f.days[i]) + "}";
    }
    out += "\n  ";
  }
  return out + "]\n}\n";
}
