#include "history/history_fold.h"

#include <algorithm>
#include <limits>

void AddRecord(const HistoryRecord& r, Counters& c) {
  c.calls += r.calls();
  c.minutesActive += r.minutesActive();
  c.newUsers += r.newUsers();
  c.publicPosts += r.publicPosts();
  c.privatePosts += r.privatePosts();
  c.netmailPosts += r.netmailPosts();
  c.uploads += r.uploads();
  c.downloads += r.downloads();
  c.uploadKB += r.uploadKB();
  c.downloadKB += r.downloadKB();
  // The groups of the bulletin, but summed without wrapping.
  static const std::array<int, kSpeedCounters> kGroupOf = [] {
    std::array<int, kSpeedCounters> g{};
    for (int i = 0; i < kSpeedCounters; ++i) {
      std::array<uint16_t, kSpeedCounters> one{};
      one[i] = 1;
      SpeedBuckets b = SpeedBucketsFrom(one);
      g[i] = -1;
      for (int k = 0; k < kSpeedGroups; ++k)
        if (b.groups[k]) g[i] = k;
    }
    return g;
  }();
  std::array<uint16_t, kSpeedCounters> counts = r.speedCounts();
  for (int i = 0; i < kSpeedCounters; ++i)
    if (kGroupOf[i] >= 0) c.speeds[kGroupOf[i]] += counts[i];
}

int64_t CounterValue(const Counters& c, int field) {
  const int64_t values[kCounterFieldCount - kSpeedGroups] = {
      c.calls,   c.minutesActive, c.newUsers, c.publicPosts, c.privatePosts,
      c.netmailPosts, c.uploads,  c.downloads, c.uploadKB,   c.downloadKB};
  return field < kCounterFieldCount - kSpeedGroups
             ? values[field]
             : c.speeds[field - (kCounterFieldCount - kSpeedGroups)];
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
  std::fill(f.days.begin(), f.days.end(), Counters{});
  f.firstMonth = kMonthCount;
  f.lastMonth = -1;
}

void FoldRecord(HistoryFold& f, const HistoryRecord& r) {
  ++f.records;
  AddRecord(r, f.totals);
  std::optional<int> day = ParseHistoryDate(r.date());
  if (!day) {
    ++f.undated;
    return;
  }
  int month = MonthOfDay(*day);
  AddRecord(r, f.months[month]);
  f.firstMonth = std::min(f.firstMonth, month);
  f.lastMonth = std::max(f.lastMonth, month);
  uint32_t& calls = f.callsByDay[*day];
  calls = r.calls() > std::numeric_limits<uint32_t>::max() - calls
              ? std::numeric_limits<uint32_t>::max()
              : calls + r.calls();
  if (f.today && *day <= *f.today && *day >= WindowStart(f))
    AddRecord(r, f.days[*day - WindowStart(f)]);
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
  for (int m = 0; m < kMonthCount; ++m) consider(b.month, m, f.months[m].calls);
  return b;
}
