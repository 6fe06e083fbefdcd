#include "history/history_bulletin.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "common/pipe_text.h"
#include "history/history_board.h"
#include "testing/test_board.h"

namespace {


std::vector<std::string> BulletinLines(const TestBoard& t) {
  MemoryDisk disk;
  t.Put(disk);
  MemoryConsole console;
  static HistoryBoard board;
  LoadHistoryBoard(console, disk, board);
  std::string text = HistoryBulletin(board);
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST(HistoryBulletin, FitsTheCallersScreenWhateverTheBoardHolds) {
  TestBoard usual;
  for (int d = 1; d <= 31; ++d)
    usual.history.push_back({.date = "07/" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "/96",
                             .calls = static_cast<uint16_t>(d * 3)});
  TestBoard extreme;  // the widest values, the longest name and date
  extreme.boardName = "|14A board name of far more than thirty |12visible columns";
  extreme.history.assign(3000, HistoryDay{.date = "07/31/1996",
                                          .speedCounts = {65535, 0, 0, 65535},
                                          .calls = 65535});
  TestBoard empty;
  empty.history.clear();
  TestBoard undated;
  undated.history = {{.date = "someday", .calls = 4}};
  TestBoard piped;  // a date that is no date, with a bar in it
  piped.history = {{.date = "ab|04cd", .calls = 4}};
  for (const TestBoard* t : {&usual, &extreme, &empty, &undated, &piped}) {
    std::vector<std::string> lines = BulletinLines(*t);
    EXPECT_LE(lines.size(), 22u);
    for (const std::string& line : lines) EXPECT_LE(VisibleText(line).size(), 79u) << line;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
      EXPECT_EQ(VisibleText(lines[i]).size(), VisibleText(lines[1]).size()) << lines[i];
  }
}

TEST(HistoryBulletin, NumbersAndBars) {
  struct Compact {
    int64_t n;
    const char* text;
  } compacts[] = {{0, "0"},           {999999, "999999"}, {1000000, "1000k"},
                  {999999999, "999999k"}, {1000000000, "1000M"}, {INT64_MAX, "9223P"}};
  for (const Compact& c : compacts) EXPECT_EQ(CompactCount(c.n), c.text);
  struct Bar {
    int64_t count, most;
    int steps;
  } bars[] = {{0, 10, 0}, {1, 100000, 1}, {100, 100, 10}, {55, 100, 6}, {54, 100, 5}, {3, 0, 0}};
  for (const Bar& b : bars) EXPECT_EQ(BarSteps(b.count, b.most, 10), b.steps) << b.count;
}

}  // namespace
