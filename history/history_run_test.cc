#include "history/history_run.h"

#include <gtest/gtest.h>

#include "common/buffered_output.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "history/history_csv.h"
#include "testing/test_board.h"

namespace {

// A board of 6,000 days, its CSV several buffers long; the CSV as the rows
// read one by one make it.
std::string PutLongBoard(MemoryDisk& disk, HistoryBoard& board) {
  TestBoard t;
  t.history.clear();
  for (int d = 0; d < 6000; ++d)
    t.history.push_back({.date = ShortDate(6000 + d), .calls = static_cast<uint16_t>(d)});
  t.Put(disk);
  MemoryConsole console;
  std::string csv = CsvHeader();
  LoadHistoryBoard(console, disk, board, [&](const FoldedRecord& r) { AppendCsvRow(csv, r); });
  return csv;
}

// The code of the IoError a run ends with; 0 when it ends well.
int RunCode(MemoryConsole& console, DiskInterface& disk, const HistoryOptions& o,
            HistoryBoard& board, const StandardOutput& toStdout) {
  try {
    RunHistory(console, disk, o, board, 0, toStdout);
  } catch (const IoError& e) {
    return e.code;
  }
  return 0;
}

// The CSV of a board of several buffers goes into its replace as it is made:
// whole, as the rows read one by one make it, or, when a write fails in any
// buffer, not at all, with the old file kept and nothing beside it.
TEST(RunHistory, TheCsvIsStreamedIntoItsReplaceWholeOrNotAtAll) {
  MemoryDisk clean;
  static HistoryBoard board;
  std::string expected = PutLongBoard(clean, board);
  clean.Put("OUT.CSV", "old");
  MemoryConsole console;
  ASSERT_GT(expected.size(), 2 * kOutputBufferSize);

  HistoryOptions o;
  o.csv = "OUT.CSV";
  auto noStdout = [](std::string_view) { return false; };
  const uint64_t limits[] = {0, 1000, kOutputBufferSize, kOutputBufferSize + 1, expected.size() - 1};
  for (uint64_t limit : limits) {
    MemoryDisk disk = clean;
    if (limit) disk.FailWritesAfter(limit, kDiskWriteError, "OUT.CSV");
    EXPECT_EQ(RunCode(console, disk, o, board, noStdout), limit ? kDiskWriteError : 0) << limit;
    EXPECT_EQ(disk.Content("OUT.CSV"), limit ? "old" : expected) << limit;
    EXPECT_EQ(disk.Entries(), clean.Entries()) << limit;
  }
}

// On standard output the CSV goes out as it is made too: every byte in
// order, or, when a write fails, the run ends with the write's code.
TEST(RunHistory, TheCsvOnStandardOutputIsWholeOrEndsTheRun) {
  MemoryDisk disk;
  static HistoryBoard board;
  std::string expected = PutLongBoard(disk, board);
  MemoryConsole console;

  HistoryOptions o;
  o.csv = "-";
  for (size_t limit : {size_t{0}, size_t{1}, kOutputBufferSize + 1}) {
    std::string out;
    auto toStdout = [&](std::string_view piece) {
      if (limit && out.size() + piece.size() >= limit) return false;
      out += piece;
      return true;
    };
    EXPECT_EQ(RunCode(console, disk, o, board, toStdout), limit ? kDiskWriteError : 0) << limit;
    if (!limit) {
      EXPECT_EQ(out, expected);
    }
  }
}

}  // namespace
