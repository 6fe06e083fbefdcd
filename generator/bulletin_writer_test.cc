#include "generator/bulletin_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "common/pipe_text.h"
#include "tools/telegard_writer.h"

namespace {

// Records for one bulletin, defaults everywhere.
struct Records {
  BulletinSettings settings;
  SystemConfig system{"", "", "Board"};
  HistoryTotals totals;
  HistoryRecord today;
  SpeedBuckets speeds;
  TopFiles top;

  Records() { SetDefaults(settings); }
  void SetToday(const HistoryDay& day) {
    std::string bytes = telegard::HistoryDayBytes(day);
    std::memcpy(today.bytes.data(), bytes.data(), bytes.size());
  }
  void SetSpeeds(std::array<uint16_t, kSpeedCounters> counts) { speeds = SpeedBucketsFrom(counts); }
  // The file's lines without their CR LF; checks that every line has one.
  std::vector<std::string> Lines() const {
    std::string text = BulletinText({settings, system, totals, today, speeds, top});
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(text.substr(at, end - at));
    EXPECT_EQ(at, text.size()) << "bytes after the last CR LF";
    return lines;
  }
};

TEST(BulletinText, ColourFieldsAreWrittenAsStored) {
  struct Case {
    const char* border;
    std::string topLine, heading;
  } cases[] = {
      {"", "      |\xDA", "      |\xB3|03 Statistics"},
      {"7", "      |7\xDA", "      |7\xB3|03 Statistics"},
      {"14", "      |14\xDA", "      |14\xB3|03 Statistics"},
  };
  for (const Case& c : cases) {
    Records r;
    r.settings.setColor(ColorField::kBorder, c.border);
    std::vector<std::string> lines = r.Lines();
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[1].substr(0, c.topLine.size()), c.topLine);
    EXPECT_EQ(lines[1].back(), '\xBF');
    EXPECT_EQ(lines[2].substr(0, c.heading.size()), c.heading);
    std::string end = "DLs |" + std::string(c.border) + "\xB3";
    EXPECT_EQ(lines[2].substr(lines[2].size() - end.size()), end);
  }
}

// The defaults share colours (totals and today, downloads and ranks, name and
// date), so only distinct ones show that each field lands on its own text.
TEST(BulletinText, EachColourFieldStandsBeforeItsOwnText) {
  Records r;
  const char* codes[kColorFieldCount] = {"pi", "bo", "ca", "to", "td", "br",
                                         "bp", "tf", "fd", "fr", "bn", "da"};
  for (int i = 0; i < kColorFieldCount; ++i) r.settings.setColor(static_cast<ColorField>(i), codes[i]);
  r.totals.counts[CounterIndex("calls")] = 12345;
  r.SetToday({.date = "08/01/96", .calls = 57});
  r.top.slots[0] = {"GAME.ZIP", 412};
  std::vector<std::string> lines = r.Lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[2],
            "      |bo\xB3|ca Statistics     |to    Total |td  Today |bo\xB3  |tfMost Popular Files"
            "       |fdDLs |bo\xB3");
  EXPECT_EQ(lines[4],
            "      |bo\xB3|ca Calls          |to   12345|td      57  |bo\xB3 |fr 1. |tf    GAME.ZIP"
            "        |fd  412 |bo\xB3");
  EXPECT_EQ(lines[13],
            "      |bo\xB3|ca Download KBytes|to       0k|td      0k |bo\xB3 |fr10. |tf            "
            "        |fd    0 |bo\xB3");
  EXPECT_EQ(lines[15],
            "      |bo\xB3 |br28800-115200  |bp        0|br, |bp  0.00|br% |bo\xB3 |piVORNEDAL v1.00"
            "                |bo\xB3");
  EXPECT_EQ(lines[18], "      |bo\xB3 |br   2400-7200  |bp        0|br, |bp  0.00|br% |bo\xB3 |bnBoard" +
                           std::string(25, ' ') + "|bo\xB3");
  EXPECT_EQ(lines[19], "      |bo\xB3 |br    300-2400  |bp        0|br, |bp  0.00|br% |bo\xB3 |da08/01/96" +
                           std::string(22, ' ') + "|bo\xB3");
}

TEST(BulletinText, EmptyHistoryAndNoFiles) {
  Records r;
  r.system.boardName = "";
  std::vector<std::string> lines = r.Lines();
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[21], "");
  EXPECT_EQ(lines[4],
            "      |09\xB3|03 Calls          |11       0|11       0  |09\xB3 |13 1. |05"
            "                    |13    0 |09\xB3");
  EXPECT_EQ(lines[13],
            "      |09\xB3|03 Download KBytes|11       0k|11      0k |09\xB3 |1310. |05"
            "                    |13    0 |09\xB3");
  EXPECT_EQ(lines[15], "      |09\xB3 |0228800-115200  |10        0|02, |10  0.00|02% |09\xB3 |04VORNEDAL v1.00                |09\xB3");
  EXPECT_EQ(lines[18], "      |09\xB3 |02   2400-7200  |10        0|02, |10  0.00|02% |09\xB3 |12" + std::string(30, ' ') + "|09\xB3");
  // The date is empty, so its line is 8 columns short.
  EXPECT_EQ(lines[19], "      |09\xB3 |02    300-2400  |10        0|02, |10  0.00|02% |09\xB3 |12" + std::string(22, ' ') + "|09\xB3");
}

// A name whose codes or colour leave a background ends it before its
// padding; any other name is written as the layout has it.
TEST(BulletinText, BoardNameRowEndsTheBackgroundItsNameLeaves) {
  struct Case {
    const char* name;
    const char* color;
    std::string field;
  } cases[] = {
      {"|20|14Red |17|15Blue", "12", "|20|14Red |17|15Blue|16" + std::string(22, ' ')},
      {"Plain", "21", "Plain|16" + std::string(25, ' ')},
      {"|09Rusty |12Modem", "12", "|09Rusty |12Modem" + std::string(19, ' ')},
      {"|20Blue|16", "12", "|20Blue|16" + std::string(26, ' ')},
  };
  for (const Case& c : cases) {
    Records r;
    r.system.boardName = c.name;
    r.settings.setColor(ColorField::kBbsName, c.color);
    std::string row = r.Lines()[18];
    EXPECT_EQ(row.substr(row.rfind("|09\xB3 |") + 5),
              "|" + std::string(c.color) + c.field + "|09\xB3")
        << c.name;
  }
}

TEST(BulletinText, ValuesWiderThanTheirFieldsPushTheLine) {
  Records r;
  r.totals.counts[CounterIndex("calls")] = 123456789;
  r.totals.counts[CounterIndex("minutesActive")] = 12345678;  // fits exactly
  r.totals.counts[CounterIndex("newUsers")] = INT32_MIN;      // a wrapped sum reads signed
  r.totals.counts[CounterIndex("uploadKB")] = 123456789;
  r.SetToday({.calls = 65535, .uploadKB = 12345678, .downloadKB = -5});
  r.top.slots[0] = {"ABCDEFGHIJKL", 65535};
  std::vector<std::string> lines = r.Lines();
  EXPECT_NE(lines[4].find("|11123456789|11   65535  |09"), std::string::npos) << lines[4];
  EXPECT_NE(lines[4].find("|05ABCDEFGHIJKL        |1365535 |09"), std::string::npos) << lines[4];
  EXPECT_NE(lines[5].find("|1112345678|11"), std::string::npos) << lines[5];
  EXPECT_NE(lines[6].find("|11-2147483648|11"), std::string::npos) << lines[6];
  EXPECT_NE(lines[12].find("|11123456789k|1112345678k |09"), std::string::npos) << lines[12];
  EXPECT_NE(lines[13].find("|11     -5k |09"), std::string::npos) << lines[13];
}

TEST(BulletinText, SpeedRowsFastestFirst) {
  Records r;
  std::array<uint16_t, kSpeedCounters> counts{};
  counts[0] = 1;    // 300-2400
  counts[14] = 31;  // 28800-115200
  r.SetSpeeds(counts);
  std::vector<std::string> lines = r.Lines();
  EXPECT_NE(lines[15].find("|10       31|02, |10 96.88|02%"), std::string::npos) << lines[15];
  EXPECT_NE(lines[16].find("|10        0|02, |10  0.00|02%"), std::string::npos) << lines[16];
  EXPECT_NE(lines[19].find("|10        1|02, |10  3.13|02%"), std::string::npos) << lines[19];
}

}  // namespace
