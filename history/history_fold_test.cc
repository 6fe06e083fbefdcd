#include "history/history_fold.h"

#include <gtest/gtest.h>

#include "board/watching_disk.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "history/history_board.h"
#include "testing/test_board.h"

namespace {

// A disk whose files cannot tell their size, as a pipe cannot.
class UnsizedDisk : public MemoryDisk {
  struct File : DiskFile {
    std::unique_ptr<DiskFile> inner;
    long Read(uint8_t* buf, size_t n) override { return inner->Read(buf, n); }
    long Write(const uint8_t* buf, size_t n) override { return inner->Write(buf, n); }
    int Seek(uint64_t pos) override { return inner->Seek(pos); }
    int Close() override { return inner->Close(); }
  };

 protected:
  int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    auto f = std::make_unique<File>();
    int code = MemoryDisk::DoOpenExisting(name, &f->inner);
    if (code == 0) *out = std::move(f);
    return code;
  }
};

HistoryBoard& Load(const TestBoard& t, MemoryDisk* disk = nullptr) {
  static HistoryBoard board;
  MemoryDisk own;
  MemoryDisk& d = disk ? *disk : own;
  t.Put(d);
  MemoryConsole console;
  LoadHistoryBoard(console, d, board);
  return board;
}

int Day(const char* stored) { return *ParseHistoryDate(stored); }
const Counters& OnDay(const HistoryFold& f, const char* stored) {
  return f.days[Day(stored) - WindowStart(f)];
}

TEST(FoldHistory, DaysFoldByDateAndTodayIsTheLastRecord) {
  TestBoard t;
  t.history = {
      {.date = "08/01/96", .speedCounts = {1, 0, 5, 2}, .calls = 10, .uploadKB = -4},
      {.date = "garbage", .minutesActive = 7, .calls = 1000},  // undated
      {.date = "07/30/1996", .calls = 3},
      {.date = "09/01/96", .calls = 40},                      // after today
      {.date = "08/01/96", .speedCounts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9},
       .calls = 5, .uploadKB = 2147483647},
      {.date = "08/02/95", .calls = 7},  // the window's first day (1996 is a leap year)
      {.date = "08/01/95", .calls = 8},  // the day before: only in the totals and months
      {.date = "08/01/96", .calls = 1},
  };
  const HistoryFold& f = Load(t).fold;
  EXPECT_EQ(f.records, 8u);
  EXPECT_EQ(f.undated, 1u);
  ASSERT_TRUE(f.today);
  EXPECT_EQ(IsoDate(*f.today), "1996-08-01");
  EXPECT_EQ(f.totals.calls(), 1074);
  EXPECT_EQ(f.totals.counts[CounterIndex("minutesActive")], 7);
  EXPECT_EQ(f.totals.counts[CounterIndex("uploadKB")], 2147483643);  // 64-bit: no wrap
  EXPECT_EQ(OnDay(f, "08/01/96").calls(), 16);
  EXPECT_EQ(OnDay(f, "08/01/96").speeds[k300To2400], 1);  // counter 2 in no group
  EXPECT_EQ(OnDay(f, "08/01/96").speeds[k2400To7200], 2);
  EXPECT_EQ(OnDay(f, "08/01/96").speeds[k28800To115200], 9);
  EXPECT_EQ(OnDay(f, "07/30/96").calls(), 3);
  EXPECT_EQ(OnDay(f, "08/02/95").calls(), 7);
  EXPECT_EQ(f.days[0].calls(), 7);
  int64_t window = 0;
  for (const Counters& d : f.days) window += d.calls();
  EXPECT_EQ(window, 26);  // neither the undated, the later nor the older record
  EXPECT_EQ(f.months[MonthOfDay(Day("09/01/96"))].calls(), 40);
  EXPECT_EQ(f.months[MonthOfDay(Day("08/01/95"))].calls(), 15);
  EXPECT_EQ(f.months[MonthOfDay(Day("08/01/96"))].calls(), 16);
  EXPECT_EQ(IsoMonth(f.firstMonth), "1995-08");
  EXPECT_EQ(IsoMonth(f.lastMonth), "1996-09");
}

TEST(FoldHistory, SumsNeverWrap) {
  TestBoard t;
  t.history.assign(70000, HistoryDay{.date = "01/01/00", .minutesActive = 65535,
                                     .calls = 65535, .downloadKB = 2147483647});
  const HistoryFold& f = Load(t).fold;
  EXPECT_EQ(f.totals.calls(), 70000LL * 65535);
  EXPECT_EQ(f.totals.counts[CounterIndex("downloadKB")], 70000LL * 2147483647);
  EXPECT_EQ(f.days[kWindowDays - 1].counts[CounterIndex("minutesActive")], 70000LL * 65535);
  EXPECT_EQ(f.callsByDay[0 + Day("01/01/00")], 4294967295u);  // saturates
}

TEST(FoldHistory, BusiestDayWeekAndMonth) {
  TestBoard t;
  t.history = {
      {.date = "07/01/96", .calls = 50},  // a Monday
      {.date = "07/07/96", .calls = 50},  // the Sunday of that week: 100
      {.date = "07/08/96", .calls = 90},  // the busiest day
      {.date = "06/03/96", .calls = 30}, {.date = "06/04/96", .calls = 30},
      {.date = "06/05/96", .calls = 30}, {.date = "06/06/96", .calls = 30},  // June: 120
      {.date = "07/01/96", .calls = 1},  // repeated: folded onto its day
  };
  BusiestTimes b = FindBusiest(Load(t).fold);
  EXPECT_EQ(IsoDate(b.day.start), "1996-07-08");
  EXPECT_EQ(b.day.calls, 90);
  EXPECT_EQ(IsoDate(b.week.start), "1996-06-03");
  EXPECT_EQ(b.week.calls, 120);
  EXPECT_EQ(IsoMonth(b.month.start), "1996-07");
  EXPECT_EQ(b.month.calls, 191);

  t.history = {{.date = "01/02/80", .calls = 4}, {.date = "01/01/80", .calls = 0}};
  b = FindBusiest(Load(t).fold);
  EXPECT_EQ(IsoDate(b.week.start), "1979-12-31");  // the first week starts before 1980
  EXPECT_EQ(b.week.calls, 4);
  t.history = {{.date = "01/01/80"}};
  EXPECT_FALSE(FindBusiest(Load(t).fold).day.Found());

  // Equals: the earlier is named, whatever order the file holds them in.
  t.history = {
      {.date = "08/12/96", .calls = 40}, {.date = "07/08/96", .calls = 40},  // Mondays
      {.date = "07/01/96", .calls = 40},
  };
  b = FindBusiest(Load(t).fold);
  EXPECT_EQ(IsoDate(b.day.start), "1996-07-01");
  EXPECT_EQ(IsoDate(b.week.start), "1996-07-01");
  EXPECT_EQ(IsoMonth(b.month.start), "1996-07");
  EXPECT_EQ(b.month.calls, 80);
  t.history = {{.date = "08/12/96", .calls = 40}, {.date = "07/08/96", .calls = 40}};
  EXPECT_EQ(IsoMonth(FindBusiest(Load(t).fold).month.start), "1996-07");
}

TEST(FoldHistory, AnUndatedLastRecordLeavesNoDays) {
  TestBoard t;
  t.history = {{.date = "07/31/96", .calls = 2}, {.date = "", .calls = 3}};
  const HistoryFold& f = Load(t).fold;
  EXPECT_FALSE(f.today);
  EXPECT_EQ(f.totals.calls(), 5);
  EXPECT_EQ(f.months[MonthOfDay(Day("07/31/96"))].calls(), 2);
  for (const Counters& d : f.days) EXPECT_EQ(d.calls(), 0);
}

TEST(LoadHistoryBoard, ReadsTheBoardsStepsOpeningEachFileOnce) {
  // Today is the last record whether the file tells its size or not.
  TestBoard t;
  t.history.push_back({.date = "08/02/96", .calls = 9});
  MemoryDisk sized;
  UnsizedDisk unsized;
  for (MemoryDisk* disk : {&sized, static_cast<MemoryDisk*>(&unsized)}) {
    t.Put(*disk);
    WatchingDisk watched(*disk);
    MemoryConsole console;
    static HistoryBoard board;
    int visited = 0;
    LoadHistoryBoard(console, watched, board, [&](const FoldedRecord&) { ++visited; });
    std::vector<std::string> opened;
    for (const NotedOpen& o : watched.Opens()) opened.push_back(o.name);
    EXPECT_EQ(opened, (std::vector<std::string>{"VORNEDAL.CFG", "TG\\CONFIG.TG",
                                                "TG\\DATA\\HISTORY.DAT"}));
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(board.last.date(), "08/02/96");
    EXPECT_EQ(board.fold.today, Day("08/02/96"));
    EXPECT_EQ(board.fold.totals.calls(), 25);
  }
}

TEST(LoadHistoryBoard, FailsAsTheGeneratorDoes) {
  // A missing file: the generator's status; a short one: 100 before any
  // record is visited.
  TestBoard t;
  MemoryDisk disk;
  t.Put(disk);
  disk.Remove("TG/DATA/HISTORY.DAT");
  MemoryConsole console;
  static HistoryBoard board;
  try {
    LoadHistoryBoard(console, disk, board);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 3);
  }
  disk.Put("TG/DATA/HISTORY.DAT", telegard::HistoryFile(t.history) + "x");
  int visited = 0;
  try {
    LoadHistoryBoard(console, disk, board, [&](const FoldedRecord&) { ++visited; });
    FAIL();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, kDiskReadError);
  }
  EXPECT_EQ(visited, 0);
  disk.Remove("TG/CONFIG.TG");
  try {
    LoadHistoryBoard(console, disk, board);
    FAIL();
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 2);
  }
}

}  // namespace
