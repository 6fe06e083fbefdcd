#include "board/history.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "tools/telegard_writer.h"

namespace {


struct Loaded {
  HistoryRecord today;
  HistoryTotals totals;
  SpeedBuckets speeds;
};

Loaded LoadFrom(const std::string& bytes) {
  MemoryDisk disk;
  disk.Put("DATA/HISTORY.DAT", bytes);
  MemoryConsole console;
  Loaded l;
  LoadHistory(console, disk, "DATA\\", l.today, l.totals, l.speeds);
  return l;
}

// A record written out by hand from Telegard's layout, apart from the one in
// history.h: the writer must give these bytes and the loader read them.
TEST(HistoryLayout, AgreesWithARecordWrittenByHand) {
  const char bytes[] =
      "\x08" "01/02/96" "\0\0"                     // 0: date, room for 10
      "\x01\0" "\0\0" "\x09\0"                   // 11: speed counters 0 to 2
      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"  // counters 3 to 12
      "\0\0\0\0\0\0\0\0\0\0" "\x34\x12"         // counters 13 to 17, 18 at 47
      "\0\0\0\0\0\0\0\0\0\0\0\0"               // 49: not read
      "\x02\x01" "\x03\0" "\x04\0"                // 61 minutes, 63 calls, 65 new users
      "\x05\0" "\x06\0" "\x07\0"                  // 67 public, 69 private, 71 netmail
      "\0\0"                                     // 73: not read
      "\x08\0" "\xff\xff"                         // 75 uploads, 77 downloads
      "\xfe\xff\xff\xff" "\x04\x03\x02\x01"         // 79 upload KB, 83 download KB
      "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";      // 87: not read
  std::string record(bytes, sizeof bytes - 1);
  ASSERT_EQ(record.size(), 103u);
  HistoryDay day{.date = "01/02/96", .minutesActive = 0x0102, .calls = 3, .newUsers = 4,
                 .publicPosts = 5, .privatePosts = 6, .netmailPosts = 7, .uploads = 8,
                 .downloads = 65535, .uploadKB = -2, .downloadKB = 0x01020304};
  day.speedCounts[0] = 1;
  day.speedCounts[2] = 9;
  day.speedCounts[18] = 0x1234;
  EXPECT_EQ(telegard::HistoryDayBytes(day), record);

  Loaded l = LoadFrom(record);
  EXPECT_EQ(l.today.date(), "01/02/96");
  EXPECT_EQ(l.today.speedCounts(), day.speedCounts);
  const HistoryTotals& t = l.totals;
  EXPECT_EQ(std::vector<int32_t>(t.counts.begin(), t.counts.end()),
            std::vector<int32_t>({3, 0x0102, 4, 5, 6, 7, 8, 65535, -2, 0x01020304}));
}

// A counter is its line of kHistoryCounters and its member of HistoryDay:
// the writer puts it at its offset, the loader sums it and reads it back.
TEST(HistoryLayout, EachCounterIsItsLineOfTheTable) {
  for (int k = 0; k < kCounterCount; ++k) {
    const CounterField& field = kHistoryCounters[k];
    SCOPED_TRACE(std::string(field.word.name));
    int32_t value = field.word.wide ? -70000 - k : 40000 + k;
    HistoryDay day;
    day.*field.member = value;
    std::string bytes = telegard::HistoryDayBytes(day);
    std::string word(field.word.wide ? 4 : 2, '\0');
    for (size_t i = 0; i < word.size(); ++i)
      word[i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i) & 0xFF);
    EXPECT_EQ(bytes.substr(field.word.offset, word.size()), word);
    Loaded l = LoadFrom(bytes + bytes);
    for (int other = 0; other < kCounterCount; ++other)
      EXPECT_EQ(l.totals.counts[other], other == k ? static_cast<int32_t>(2u * static_cast<uint32_t>(value)) : 0);
    EXPECT_EQ(l.today.Count(k), value);
  }
}

TEST(LoadHistory, EmptyFileGivesZerosAndAnEmptyDate) {
  Loaded l = LoadFrom("");
  EXPECT_EQ(l.totals.counts[CounterIndex("calls")], 0);
  EXPECT_EQ(l.totals.counts[CounterIndex("downloadKB")], 0);
  EXPECT_EQ(l.today.date(), "");
  EXPECT_EQ(l.today.Count(CounterIndex("calls")), 0);
  EXPECT_EQ(l.speeds.speedTotal, 0);
  EXPECT_TRUE(l.speeds.speedTotalZero());
}

TEST(LoadHistory, TotalsCoverEveryDayTodayAndSpeedsTheLast) {
  HistoryDay first{.date = "07/30/96", .speedCounts = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
                   .minutesActive = 100, .calls = 65535, .newUsers = 1, .publicPosts = 2,
                   .privatePosts = 3, .netmailPosts = 4, .uploads = 5, .downloads = 6,
                   .uploadKB = 2147483647, .downloadKB = -10};
  HistoryDay last{.date = "07/31/96", .speedCounts = {0, 0, 7}, .minutesActive = 65535,
                  .calls = 1, .newUsers = 10, .publicPosts = 20, .privatePosts = 30,
                  .netmailPosts = 40, .uploads = 50, .downloads = 60, .uploadKB = 1,
                  .downloadKB = 3};
  std::string bytes = telegard::HistoryFile({first, last});
  for (size_t day : {0, 103}) {  // the bytes that are not read count nowhere
    bytes.replace(day + 49, 12, 12, '\xFF');
    bytes.replace(day + 73, 2, 2, '\xFF');
    bytes.replace(day + 87, 16, 16, '\xFF');
  }
  Loaded l = LoadFrom(bytes);
  const HistoryTotals& t = l.totals;
  EXPECT_EQ(t.counts[CounterIndex("calls")], 65536);  // unsigned 16-bit fields, never -1
  EXPECT_EQ(t.counts[CounterIndex("minutesActive")], 65635);
  EXPECT_EQ(t.counts[CounterIndex("newUsers")], 11);
  EXPECT_EQ(t.counts[CounterIndex("publicPosts")], 22);
  EXPECT_EQ(t.counts[CounterIndex("privatePosts")], 33);
  EXPECT_EQ(t.counts[CounterIndex("netmailPosts")], 44);
  EXPECT_EQ(t.counts[CounterIndex("uploads")], 55);
  EXPECT_EQ(t.counts[CounterIndex("downloads")], 66);
  EXPECT_EQ(t.counts[CounterIndex("uploadKB")], INT32_MIN);  // wraps modulo 2^32
  EXPECT_EQ(t.counts[CounterIndex("downloadKB")], -7);
  EXPECT_EQ(l.today.date(), "07/31/96");
  EXPECT_EQ(l.today.Count(CounterIndex("calls")), 1);
  EXPECT_EQ(l.today.Count(CounterIndex("minutesActive")), 65535);
  EXPECT_EQ(l.today.Count(CounterIndex("downloadKB")), 3);
  // Only counter 2 and the words after the counters are set today; the
  // earlier day's speeds never count.
  EXPECT_EQ(l.speeds.speedTotal, 0);
  EXPECT_TRUE(l.speeds.speedTotalZero());
}

TEST(LoadHistory, ManyDaysStreamThrough) {
  std::vector<HistoryDay> days(70000, HistoryDay{.calls = 1, .uploadKB = 100000});
  days.back().speedCounts[18] = 4;
  Loaded l = LoadFrom(telegard::HistoryFile(days));
  EXPECT_EQ(l.totals.counts[CounterIndex("calls")], 70000);
  EXPECT_EQ(l.totals.counts[CounterIndex("uploadKB")], static_cast<int32_t>(uint32_t{70000} * 100000u));
  EXPECT_EQ(l.speeds.groups[k28800To115200], 4);
}

TEST(LoadHistory, DateLengthPastItsFieldIsCut) {
  std::string bytes = telegard::HistoryDayBytes({.date = "12/31/1999"});
  bytes[0] = static_cast<char>(200);
  EXPECT_EQ(LoadFrom(bytes).today.date(), "12/31/1999");
}

TEST(LoadHistory, IncompleteLastRecordIsError100) {
  std::string bytes = telegard::HistoryFile({{.calls = 1}, {.calls = 2}}) + "x";
  try {
    LoadFrom(bytes);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 100);
    EXPECT_EQ(e.where, "LoadHistory DATA\\HISTORY.DAT");
  }
}

// How a load of DATA\HISTORY.DAT ended: "exit" with its status and the
// screen's report, or the runtime error line.
std::string Ending(MemoryDisk& disk) {
  MemoryConsole console;
  Loaded l;
  try {
    LoadHistory(console, disk, "DATA\\", l.today, l.totals, l.speeds);
    return "loaded";
  } catch (const ProgramExit& e) {
    return "exit " + std::to_string(e.status) + ": " + Trimmed(console.Model(), 3);
  } catch (const IoError& e) {
    return RuntimeErrorLine(e);
  }
}

TEST(LoadHistory, MissingOrReadOnlyFileIsReportedWithStatus3) {
  for (bool there : {false, true}) {
    MemoryDisk disk;
    if (there) {
      disk.Put("DATA/HISTORY.DAT", telegard::HistoryFile({{.calls = 1}}));
      disk.SetReadOnly("DATA/HISTORY.DAT");
    }
    EXPECT_EQ(Ending(disk), "exit 3: Error accessing HISTORY.DAT") << there;
  }
}

TEST(LoadHistory, ReadErrorEndsTheRunWithItsCode) {
  // Past the first buffer, so the error comes in the middle of the days.
  std::vector<HistoryDay> days(3000, HistoryDay{.calls = 1});
  MemoryDisk disk;
  disk.Put("DATA/HISTORY.DAT", telegard::HistoryFile(days));
  disk.FailReadsAfter(200000, kDeviceReadFault);
  EXPECT_EQ(Ending(disk), "Runtime error 161 at LoadHistory DATA\\HISTORY.DAT.");
}

}  // namespace
