#include "history/history_fold.h"

#include <algorithm>
#include <limits>
#include <span>
#include <utility>

#include "common/counted_string.h"

namespace {

// The speed counters summed into their groups, unrolled over the constant
// table: one sum a group, each written once, so none waits on a store.
template <size_t... I>
int32_t GroupSum(const uint8_t* counts, int group, std::index_sequence<I...>) {
  return ((kSpeedGroupOf[I] == group ? int32_t{ReadU16(counts + 2 * I)} : 0) + ...);
}
template <size_t... G>
void PutSpeeds(const uint8_t* counts, int32_t* speeds, std::index_sequence<G...>) {
  ((speeds[G] = GroupSum(counts, G, std::make_index_sequence<kSpeedCounters>())), ...);
}

template <size_t... K>
void PutCounters(std::span<const uint8_t> b, int32_t* counts, std::index_sequence<K...>) {
  ((counts[K] = Get(b, kHistoryCounters[K].word)), ...);
}

}  // namespace

RecordFields ReadRecordFields(std::span<const uint8_t> b) {
  // Read by the layout in place: this runs for every record of decades.
  RecordFields f;
  PutCounters(b, f.data(), std::make_index_sequence<kCounterCount>());
  PutSpeeds(b.data() + history_field::kSpeedCounts.offset, f.data() + kCounterCount,
            std::make_index_sequence<kSpeedGroups>());
  return f;
}

Counters CountersOf(const RecordFields& f) {
  Counters c;
  std::copy(f.begin(), f.begin() + kCounterCount, c.counts.begin());
  std::copy(f.begin() + kCounterCount, f.end(), c.speeds.begin());
  return c;
}

void AddCounters(Counters& s, const Counters& a) {
  for (int k = 0; k < kCounterCount; ++k) s.counts[k] += a.counts[k];
  for (int g = 0; g < kSpeedGroups; ++g) s.speeds[g] += a.speeds[g];
}

void StartFold(HistoryFold& f, std::optional<int> today) {
  // Only the months and days a fold before this one touched hold anything.
  if (f.lastMonth >= f.firstMonth) {
    std::fill(f.months.begin() + f.firstMonth, f.months.begin() + f.lastMonth + 1, Counters{});
    std::fill(f.callsByDay.begin() + FirstDayOfMonth(f.firstMonth),
              f.callsByDay.begin() + FirstDayOfMonth(f.lastMonth + 1), 0);
  }
  f.records = f.undated = 0;
  f.totals = {};
  f.today = today;
  f.firstDate.clear();
  f.firstDay.reset();
  std::fill(f.days.begin(), f.days.end(), Counters{});
  f.firstMonth = kMonthCount;
  f.lastMonth = -1;
  f.firstDated = kDayCount;
  f.lastDated = -1;
}

void FoldRecord(HistoryFold& f, const Counters& c, std::optional<int> day) {
  ++f.records;
  AddCounters(f.totals, c);
  if (!day) {
    ++f.undated;
    return;
  }
  if (*day != f.lastDay) f.lastDay = *day, f.lastDaysMonth = MonthOfDay(*day);
  int month = f.lastDaysMonth;
  AddCounters(f.months[month], c);
  f.firstMonth = std::min(f.firstMonth, month);
  f.lastMonth = std::max(f.lastMonth, month);
  f.firstDated = std::min(f.firstDated, *day);
  f.lastDated = std::max(f.lastDated, *day);
  uint32_t& calls = f.callsByDay[*day];
  calls = static_cast<uint64_t>(c.calls()) > std::numeric_limits<uint32_t>::max() - calls
              ? std::numeric_limits<uint32_t>::max()
              : calls + static_cast<uint32_t>(c.calls());
  if (f.today && *day <= *f.today && *day >= WindowStart(f))
    AddCounters(f.days[*day - WindowStart(f)], c);
}

BusiestTimes FindBusiest(const HistoryFold& f) {
  BusiestTimes b;
  auto consider = [](Busiest& best, int start, int64_t calls) {
    if (calls > best.calls) best = {start, calls};
  };
  // Weeks start on Mondays; the first one starts before 1980-01-01, a Tuesday.
  if (f.lastMonth < f.firstMonth) return b;
  int first = FirstDayOfMonth(f.firstMonth), end = FirstDayOfMonth(f.lastMonth + 1);
  int weekStart = first - WeekdayOfDay(first);
  int64_t week = 0;
  for (int d = first; d < end; ++d) {
    consider(b.day, d, f.callsByDay[d]);
    if (d > first && WeekdayOfDay(d) == 0) {
      consider(b.week, weekStart, week);
      weekStart = d, week = 0;
    }
    week += f.callsByDay[d];
  }
  consider(b.week, weekStart, week);
  for (int m = 0; m < kMonthCount; ++m) consider(b.month, m, f.months[m].calls());
  return b;
}
