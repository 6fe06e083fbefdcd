// vornedal-history's bulletin for a fixed board made by the record writer:
// byte for byte against its golden file, and as vornedal-view shows it in a
// real terminal, as an HTML page and as a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>

#include "common/cp437.h"
#include "common/pipe_text.h"
#include "testing/test_board.h"
#include "testing/tmux_session.h"
#ifdef VORNEDAL_PNG_TESTS
#include "tests/png_pixels.h"
#endif

namespace {

constexpr char kGolden[] = VORNEDAL_SOURCE_DIR "/history/testdata/fixed_board.msg";

// 400 days to 07/31/96 with calls rising and falling by the day, a quiet
// Sunday each week, speeds moving from slow to fast over the years.
TestBoard FixedBoard() {
  using namespace std::chrono;
  TestBoard t;
  t.boardName = "|14The Fixed |12Board";
  t.settings.setColor(ColorField::kTodayTotals, "14");
  t.history.clear();
  sys_days last = year(1996) / July / 31;
  for (int i = 399; i >= 0; --i) {
    year_month_day d{last - days(i)};
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%02d", unsigned(d.month()), unsigned(d.day()),
                  int(d.year()) % 100);
    weekday w{sys_days(d)};
    uint16_t calls = w == Sunday ? 3 : static_cast<uint16_t>(20 + (i * 37) % 41);
    HistoryDay day{.date = date, .minutesActive = static_cast<uint16_t>(calls * 21),
                             .calls = calls};
    day.speedCounts[1] = static_cast<uint16_t>(i / 40);       // 300-2400, fading
    day.speedCounts[8] = static_cast<uint16_t>(calls / 2);    // 14400-26400
    day.speedCounts[16] = static_cast<uint16_t>(calls / 3);   // 28800-115200
    t.history.push_back(day);
  }
  return t;
}

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t e = text.find(end, at);
    if (e == std::string::npos) e = text.size();
    lines.push_back(text.substr(at, e - at));
    at = e + end.size();
  }
  return lines;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(HistoryBulletin, FixedBoardAsGoldenOnScreenInHtmlAndAsPicture) {
  TestDir dir;
  FixedBoard().Write(dir);
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_HISTORY_BIN
                        " --bulletin HISTORY.MSG 2>&1; echo $?"),
            "0\n");
  std::string bulletin = dir.Read("HISTORY.MSG");
  if (std::getenv("VORNEDAL_UPDATE_GOLDEN")) std::ofstream(kGolden, std::ios::binary) << bulletin;
  std::ifstream golden(kGolden, std::ios::binary);
  EXPECT_EQ(bulletin, std::string(std::istreambuf_iterator<char>(golden), {}))
      << "VORNEDAL_UPDATE_GOLDEN=1 rewrites " << kGolden;

  // What a caller sees: each line's visible text, in UTF-8.
  std::vector<std::string> seen;
  for (const std::string& line : Lines(bulletin, "\r\n"))
    seen.push_back(TrimRight(Cp437ToUtf8(VisibleText(line))));
  seen.pop_back();  // after the last CR LF
  ASSERT_LE(seen.size(), 22u);

  TmuxSession tmux(VORNEDAL_VIEW_BIN " HISTORY.MSG", dir.Path());
  ASSERT_EQ(tmux.WaitExit(), 0);
  std::vector<std::string> rows = tmux.Rows();
  ASSERT_GE(rows.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(TrimRight(rows[i]), seen[i]) << i;
  // Colours: the border, a bar, today's bar and a speed share.
  std::vector<std::vector<ScreenCell>> cells = tmux.Cells();
  EXPECT_EQ(cells[1][2].fg, 9);           // the top left corner, in borderColor
  EXPECT_EQ(cells[10][6].glyph, "█");  // the first day's bar, in totalsColor
  EXPECT_EQ(cells[10][6].fg, 11);
  EXPECT_EQ(cells[10][64].glyph, "█");  // today's, in todayTotalsColor
  EXPECT_EQ(cells[10][64].fg, 14);
  EXPECT_EQ(cells[2][4].glyph, "T");  // the board's name, with its own codes
  EXPECT_EQ(cells[2][4].fg, 14);
  EXPECT_EQ(cells[14][48].fg, 2);  // a speed group's label, in bpsRatesColor
  EXPECT_EQ(cells[14][62].fg, 10);  // its share, in bpsPercentsColor

  // The page holds the same text.
  std::string html = ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_VIEW_BIN
                                 " --html HISTORY.MSG");
  size_t pre = html.find("<pre");
  ASSERT_NE(pre, std::string::npos);
  std::string text = html.substr(html.find('>', pre) + 1);
  if (text[0] == '\n') text.erase(0, 1);  // a line end right after <pre> is no line
  text = text.substr(0, text.find("</pre>"));
  text = std::regex_replace(text, std::regex("<[^>]*>"), "");
  text = std::regex_replace(text, std::regex("&amp;"), "&");
  std::vector<std::string> page = Lines(text, "\n");
  ASSERT_GE(page.size(), seen.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(TrimRight(page[i]), seen[i]) << i;

#ifdef VORNEDAL_PNG_TESTS
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_VIEW_BIN
                        " --png HISTORY.PNG HISTORY.MSG 2>&1; echo $?"),
            "0\n");
  PngPixels p = DecodePng(dir.Read("HISTORY.PNG"));
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.width, 720);
  EXPECT_EQ(p.height, static_cast<int>(seen.size()) * 16);
  EXPECT_EQ(p.At(2 * 9 + 4, 16 + 8), VgaColor(9));        // the top left corner
  EXPECT_EQ(p.At(64 * 9 + 4, 10 * 16 + 8), VgaColor(14));  // inside today's bar
  EXPECT_EQ(p.At(6 * 9 + 4, 10 * 16 + 8), VgaColor(11));  // inside the first day's
#endif
}

}  // namespace
