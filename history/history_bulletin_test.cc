#include "history/history_bulletin.h"

#include <gtest/gtest.h>

#include "common/memory_console.h"
#include "common/pipe_text.h"
#include "history/history_board.h"
#include "history/history_date.h"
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

// Daily records of calls from the first day on, every day a few calls.
std::vector<HistoryDay> DailyHistory(int firstDay, int count) {
  std::vector<HistoryDay> days;
  for (int d = firstDay; d < firstDay + count; ++d)
    days.push_back({.date = ShortDate(d), .calls = static_cast<uint16_t>(5 + d % 7)});
  return days;
}

TEST(HistoryBulletin, FitsTheCallersScreenWhateverTheBoardHolds) {
  TestBoard usual;
  for (int d = 1; d <= 31; ++d)
    usual.history.push_back({.date = "07/" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "/96",
                             .calls = static_cast<uint16_t>(d * 3)});
  TestBoard extreme;  // the widest values, the longest name and dates
  extreme.boardName = "|14A board name of far more than thirty |12visible columns";
  extreme.history.assign(3000, HistoryDay{.date = "07/31/1996",
                                          .speedCounts = {65535, 0, 0, 65535},
                                          .calls = 65535});
  extreme.history.front().date = "01/01/1980";
  TestBoard empty;
  empty.history.clear();
  TestBoard undated;
  undated.history = {{.date = "someday", .calls = 4}};
  TestBoard piped;  // a date that is no date, with a bar in it
  piped.history = {{.date = "ab|04cd", .calls = 4}};
  TestBoard decades;  // more years than the chart has bars
  decades.history = DailyHistory(DayOfDate({1985, 3, 1}), 365 * 11);
  TestBoard background;  // a name that leaves its background set
  background.boardName = "|20|14Red |17|15Blue";
  for (const TestBoard* t : {&usual, &extreme, &empty, &undated, &piped, &decades, &background}) {
    std::vector<std::string> lines = BulletinLines(*t);
    EXPECT_LE(lines.size(), 22u);
    for (const std::string& line : lines) EXPECT_LE(VisibleText(line).size(), 79u) << line;
    for (size_t i = 1; i + 1 < lines.size(); ++i)
      EXPECT_EQ(VisibleText(lines[i]).size(), VisibleText(lines[1]).size()) << lines[i];
  }
  // The name's background ends with the name, before its padding.
  EXPECT_NE(BulletinLines(background)[2].find("|15Blue|16 "), std::string::npos);
}

// The columns of a row where a label starts: a character after a space.
std::vector<size_t> LabelStarts(const std::string& row, size_t from, size_t to) {
  std::vector<size_t> starts;
  for (size_t i = from; i < to && i < row.size(); ++i)
    if (row[i] != ' ' && (i == 0 || row[i - 1] == ' ')) starts.push_back(i);
  return starts;
}

TEST(HistoryBulletin, TheBoardsWholeLife) {
  TestBoard t;  // 11 years from 03/01/85, calls every day
  t.history = DailyHistory(DayOfDate({1985, 3, 1}),
                           DayOfDate({1996, 3, 1}) - DayOfDate({1985, 3, 1}) + 1);
  std::vector<std::string> seen;
  for (const std::string& line : BulletinLines(t)) seen.push_back(VisibleText(line));
  EXPECT_NE(seen[2].find("History 03/01/85 to 03/01/96"), std::string::npos) << seen[2];
  EXPECT_NE(seen[3].find("Age 11 years 0 months"), std::string::npos) << seen[3];
  // Each label stands under its own bar: the day axis under the lowest day
  // row, the months' initials and the years under the lowest month row.
  for (auto [bars, labels] : {std::pair{10, 11}, std::pair{17, 18}}) {
    std::vector<size_t> starts = LabelStarts(seen[labels], 3, seen[labels].size() - 1);
    EXPECT_FALSE(starts.empty());
    for (size_t at : starts) EXPECT_NE(seen[bars][at], ' ') << seen[labels] << " at " << at;
  }
  // Eight years to the last, every other one named, the last among them.
  size_t last = seen[18].rfind("96");
  ASSERT_NE(last, std::string::npos) << seen[18];
  EXPECT_EQ(seen[18].substr(last - 12, 16), "90  92  94  96 \xB3") << seen[18];
  EXPECT_EQ(LabelStarts(seen[17], last - 15, last + 1).size(), 8u) << seen[17];

  // A first record whose date cannot be read, and a board of three months:
  // only those months, and no years.
  t.history = DailyHistory(DayOfDate({1996, 5, 10}), 80);
  t.history.front().date = "05/1o/96";
  seen.clear();
  for (const std::string& line : BulletinLines(t)) seen.push_back(VisibleText(line));
  EXPECT_NE(seen[2].find("History ?\?/?\?/?\? to 07/28/96"), std::string::npos) << seen[2];
  EXPECT_NE(seen[3].find("Age unknown"), std::string::npos) << seen[3];
  EXPECT_EQ(seen[18].substr(2, 10), "\xB3 M J J   ") << seen[18];
  EXPECT_EQ(seen[13].find("Per year"), std::string::npos) << seen[13];
}

TEST(HistoryBulletin, AgeInYearsAndMonths) {
  struct Case {
    CivilDate first, last;
    const char* age;
  } cases[] = {
      {{1995, 6, 28}, {1996, 7, 31}, "1 year 1 month"},
      {{1995, 6, 28}, {1996, 6, 27}, "0 years 11 months"},
      {{1988, 1, 1}, {1996, 1, 1}, "8 years 0 months"},
      {{1996, 1, 31}, {1996, 2, 29}, "0 years 0 months"},
      {{1996, 7, 31}, {1996, 7, 31}, "0 years 0 months"},
      {{1996, 8, 1}, {1996, 7, 31}, "unknown"},  // records out of order
  };
  for (const Case& c : cases)
    EXPECT_EQ(AgeText(DayOfDate(c.first), DayOfDate(c.last)), c.age) << c.age;
  EXPECT_EQ(AgeText(std::nullopt, 5), "unknown");
  EXPECT_EQ(AgeText(5, std::nullopt), "unknown");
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
