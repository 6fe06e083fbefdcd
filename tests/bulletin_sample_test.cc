// The bulletin of a known board, made by the program as built, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_dir.h"
#include "common/version.h"
#include "generator/test_board.h"
#include "tests/tmux_harness.h"

namespace {

using telegard::HistoryDay;

// The box glyphs as their CP437 bytes, every line ended with CR LF.
std::string Cp437Lines(const std::vector<std::string>& lines) {
  const std::pair<const char*, char> glyphs[] = {
      {"│", '\xB3'}, {"─", '\xC4'}, {"┌", '\xDA'}, {"┬", '\xC2'}, {"┐", '\xBF'}, {"├", '\xC3'},
      {"┼", '\xC5'}, {"┤", '\xB4'}, {"└", '\xC0'}, {"┴", '\xC1'}, {"┘", '\xD9'}};
  std::string out;
  for (std::string line : lines) {
    for (const auto& [glyph, byte] : glyphs)
      for (size_t at; (at = line.find(glyph)) != std::string::npos;)
        line.replace(at, std::string(glyph).size(), 1, byte);
    out += line + "\r\n";
  }
  return out;
}

// The figures of the known board: all-days totals and the last day; the
// totals are spread over two earlier days so no 16-bit field overflows.
TestBoard KnownBoard() {
  TestBoard b;
  b.boardName = "The Example Board";
  HistoryDay last{.date = "08/01/96",
                  // 300-2400: 2; 2400-7200: 5; 9600-12000: 4; 14400-26400: 27;
                  // 28800-115200: 19; counter 2 counts nowhere.
                  .speedCounts = {1, 1, 40, 2, 2, 1, 3, 1, 10, 5, 4, 3, 2, 3, 8, 4, 3, 2, 2},
                  .minutesActive = 1234, .calls = 57, .newUsers = 3, .publicPosts = 25,
                  .privatePosts = 9, .netmailPosts = 2, .uploads = 7, .downloads = 31,
                  .uploadKB = 4567, .downloadKB = 23456};
  const int32_t totals[10] = {12345, 98765, 432, 5678, 1234, 321, 2345, 8765, 1234567, 9876543};
  const int32_t today[10] = {57, 1234, 3, 25, 9, 2, 7, 31, 4567, 23456};
  HistoryDay days[2] = {{.date = "07/30/96", .speedCounts = {99, 99, 99}},
                        {.date = "07/31/96", .speedCounts = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500}}};
  for (int d = 0; d < 2; ++d) {
    int32_t v[10];
    for (int i = 0; i < 10; ++i) v[i] = (totals[i] - today[i]) / 2 + (d == 1 ? (totals[i] - today[i]) % 2 : 0);
    HistoryDay& h = days[d];
    h.calls = v[0], h.minutesActive = v[1], h.newUsers = v[2], h.publicPosts = v[3];
    h.privatePosts = v[4], h.netmailPosts = v[5], h.uploads = v[6], h.downloads = v[7];
    h.uploadKB = v[8], h.downloadKB = v[9];
  }
  b.history = {days[0], days[1], last};
  b.areas = {{"NEW", "TG\\FILES\\"}, {"ADULT", "TG\\FILES\\"}, {"UTILS", "TG\\FILES\\"},
             {"GONE", "TG\\FILES\\"}, {"GAMES", "TG\\GAMES\\"}};
  b.avoidLines = {"; not for the bulletin", "ADULT"};
  b.lists = {
      {"TG/FILES/NEW.FB", {{"NEWS0796.TXT", 254}, {"README.TXT", 9}, {"OLDLIST.TXT", 3}}},
      {"TG/FILES/ADULT.FB", {{"HIDDEN.ZIP", 9999}}},
      {"TG/FILES/UTILS.FB",
       {{"UTILS.ZIP", 377}, {"EDITOR.ARJ", 301}, {"MODEM.ZIP", 198}, {"VIEWER.EXE", 42}}},
      {"TG/GAMES/GAMES.FB",
       {{"FONTS.LZH", 150}, {"GAME.ZIP", 412}, {"DOOR12.ZIP", 96}, {"PICS.ZIP", 71}, {"CHESS.ZIP", 8}}},
  };
  return b;
}

const std::vector<std::string> kKnownBulletin = {
    "",
    "      |09┌──────────────────────────────────┬───────────────────────────────┐",
    "      |09│|03 Statistics     |11    Total |11  Today |09│  |05Most Popular Files       |13DLs |09│",
    "      |09├──────────────────────────────────┼───────────────────────────────┤",
    "      |09│|03 Calls          |11   12345|11      57  |09│ |13 1. |05    GAME.ZIP        |13  412 |09│",
    "      |09│|03 Minutes Active |11   98765|11    1234  |09│ |13 2. |05   UTILS.ZIP        |13  377 |09│",
    "      |09│|03 New Users      |11     432|11       3  |09│ |13 3. |05  EDITOR.ARJ        |13  301 |09│",
    "      |09│|03 Public Posts   |11    5678|11      25  |09│ |13 4. |05NEWS0796.TXT        |13  254 |09│",
    "      |09│|03 Private Posts  |11    1234|11       9  |09│ |13 5. |05   MODEM.ZIP        |13  198 |09│",
    "      |09│|03 Netmail Posts  |11     321|11       2  |09│ |13 6. |05   FONTS.LZH        |13  150 |09│",
    "      |09│|03 Uploads        |11    2345|11       7  |09│ |13 7. |05  DOOR12.ZIP        |13   96 |09│",
    "      |09│|03 Downloads      |11    8765|11      31  |09│ |13 8. |05    PICS.ZIP        |13   71 |09│",
    "      |09│|03 Upload KBytes  |11 1234567k|11   4567k |09│ |13 9. |05  VIEWER.EXE        |13   42 |09│",
    "      |09│|03 Download KBytes|11 9876543k|11  23456k |09│ |1310. |05  README.TXT        |13    9 |09│",
    "      |09├──────────────────────────────────┼───────────────────────────────┤",
    "      |09│ |0228800-115200  |10       19|02, |10 33.33|02% |09│ |04VORNEDAL v1.00                |09│",
    std::string("      |09│ |02 14400-26400  |10       27|02, |10 47.37|02% |09│ |04") + kCreditText + "        |09│",
    "      |09│ |02  9600-12000  |10        4|02, |10  7.02|02% |09│ |04Released 07/14/96             |09│",
    "      |09│ |02   2400-7200  |10        5|02, |10  8.77|02% |09│ |12The Example Board             |09│",
    "      |09│ |02    300-2400  |10        2|02, |10  3.51|02% |09│ |1208/01/96                      |09│",
    "      |09└──────────────────────────────────┴───────────────────────────────┘",
    "",
};

int RunHeadless(const TestDir& dir) {
  std::string out = ShellOutput("cd " + ShellQuote(dir.path()) + " && setsid " VORNEDAL_BIN
                                " </dev/null >out 2>screen; echo $?");
  return std::stoi(out);
}

TEST(BulletinSample, KnownBoardGivesKnownBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(RunHeadless(dir), 0) << dir.Read("out") << dir.Read("screen");
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437Lines(kKnownBulletin));
}

TEST(BulletinSample, UnchangedInputsGiveTheSameBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(RunHeadless(dir), 0);
  std::string first = dir.Read("TG/BULL/VORNEDAL.MSG");
  ASSERT_EQ(RunHeadless(dir), 0);
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), first);
}

}  // namespace
