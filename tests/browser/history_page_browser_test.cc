// vornedal-history's page as headless Chromium draws it on a phone (390
// pixels) and on a desktop (1280): every chart shows its bars or lines, in
// the frame made for that width; every text and chart label is at least 12
// pixels high as drawn, and no figure or label breaks; the Nu HTML checker
// and axe-core find nothing. Run by tools/test-browser.sh, not by ctest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "tests/browser/chromium_shot.h"
#include "tests/png_pixels.h"

namespace {

// Of the series' hues with the default settings, however thin the stroke
// that anti-aliasing dims: the cyan of totalsColor (11), the green of the
// speed groups' first, bpsRatesColor (2). The axes are blue, the dates red.
bool SeriesPixel(Rgb p) {
  bool cyan = std::min(p.g, p.b) > p.r + 30 && p.g > 60;
  bool green = p.g > p.r + 30 && p.g > p.b + 30;
  return cyan || green;
}

// Eight years, from 03/15/05 to 04/30/13, in which every counter moves
// from day to day: the first and the last year are covered in part.
void WriteLongBoard(const TestDir& dir, const std::string& colors = "") {
  using namespace std::chrono;
  TestBoard board;
  board.history.clear();
  sys_days first = year{2005} / March / 15, last = year{2013} / April / 30;
  int i = 0;
  for (sys_days d = first; d <= last; d += days{1}, ++i) {
    year_month_day ymd{d};
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%02d", static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()) % 100);
    auto wave = [&](int period, int scale) {
      return static_cast<uint16_t>(scale / 4 + (i * 7919 % period) * scale / period);
    };
    HistoryDay h{.date = date, .minutesActive = wave(97, 900), .calls = wave(41, 60),
                 .newUsers = wave(5, 4), .publicPosts = wave(13, 30),
                 .privatePosts = wave(11, 12), .netmailPosts = wave(7, 6),
                 .uploads = wave(17, 9), .downloads = wave(23, 40),
                 .uploadKB = wave(29, 3000), .downloadKB = wave(31, 9000)};
    h.speedCounts[1] = static_cast<uint16_t>(20 - i / 200);
    h.speedCounts[6] = 5;
    h.speedCounts[16] = static_cast<uint16_t>(i / 150);
    board.history.push_back(h);
  }
  // The sysop's colours where given: every field that the page shows.
  if (!colors.empty())
    for (ColorField f : {ColorField::kCategory, ColorField::kBbsName, ColorField::kDate,
                         ColorField::kBorder, ColorField::kTotals, ColorField::kTodayTotals,
                         ColorField::kBpsRates, ColorField::kBpsPercents})
      board.settings.setColor(f, colors);
  board.Write(dir);
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_HISTORY_BIN
                        " --html page.html; echo $?"),
            "0\n");
}

class HistoryPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  }
  std::string chromium;
  TestDir dir;
};

TEST_F(HistoryPageInBrowser, EveryChartIsDrawnInItsFrameOnAPhoneAndADesktop) {
  ASSERT_NO_FATAL_FAILURE(WriteLongBoard(dir));
  const std::vector<int> widths = {390, 1280};
  std::vector<ProbeRow> rows = ProbePage(chromium, dir, "page.html", widths, false);
  for (int width : widths) {
    PngPixels p = DecodePng(dir.Read("page-" + std::to_string(width) + ".png"));
    ASSERT_EQ(p.error, "") << width;
    int charts = 0;
    for (const ProbeRow& r : rows) {
      if (r.kind != "svg" || r.width != width) continue;
      ++charts;
      EXPECT_EQ(r.fields[0], width < 768 ? "narrow" : "wide") << width;
      double left = std::atof(r.fields[1].c_str()), top = std::atof(r.fields[2].c_str());
      double w = std::atof(r.fields[3].c_str()), h = std::atof(r.fields[4].c_str());
      EXPECT_LE(left + w, width) << width << ": the chart is wider than the window";
      // The chart takes the width, or near it, and grows taller on a phone.
      EXPECT_GE(w, std::min(width - 32.0, 480.0)) << width;
      if (width < 768) {
        EXPECT_GT(h, w * 0.8) << width;
      }
      // In its plot (right of the values' labels, clear of the edges) the
      // only pixels of those hues are its series.
      int n = 0;
      for (int y = static_cast<int>(top + h * 0.1); y < static_cast<int>(top + h * 0.85); ++y)
        for (int x = static_cast<int>(left + w * 0.25); x < static_cast<int>(left + w); ++x)
          n += SeriesPixel(p.At(x, y));
      EXPECT_GT(n, 500) << width << ": the chart at " << top << " shows no series";
    }
    EXPECT_EQ(charts, 13) << width << ": each chart once, in one frame";
  }
}

// Every text as drawn, HTML and SVG alike: at least 12 pixels high; no
// word (a figure, a date, a range of speeds) split over two rows; no row
// label of the table on two rows; nothing outside its chart or the window.
TEST_F(HistoryPageInBrowser, TextsAreLargeEnoughAndNothingBreaks) {
  ASSERT_NO_FATAL_FAILURE(WriteLongBoard(dir));
  const std::vector<int> widths = {390, 1280};
  std::vector<ProbeRow> rows = ProbePage(chromium, dir, "page.html", widths, false);
  for (int width : widths) {
    ExpectNoLayoutFaults(rows, width);
    int texts = 0, svgTexts = 0;
    double smallestLabel = 1e9, heading = 0;
    bool partial = false;
    for (const ProbeRow& r : rows) {
      if (r.width != width) continue;
      const std::vector<std::string>& f = r.fields;
      if (r.kind != "text") continue;
      ++texts;
      double height = std::atof(f[1].c_str());
      EXPECT_GE(height, 12) << width << ": " << f[0] << " \"" << f[4] << "\"";
      if (f[0].find("th") != std::string::npos) {
        EXPECT_EQ(f[2], "1") << width << ": " << f[4];
      }
      if (f[0].find("svg") != std::string::npos) {
        ++svgTexts;
        smallestLabel = std::min(smallestLabel, height);
        partial = partial || f[4] == "2013 to 04/30";
      }
      if (f[0].ends_with("h1")) heading = height;
    }
    EXPECT_GT(svgTexts, 13 * 5) << width;
    EXPECT_GT(texts, svgTexts + 20) << width;
    EXPECT_TRUE(partial) << width << ": the last year's label says it is covered in part";
    EXPECT_LE(heading, 2.2 * smallestLabel) << width << ": the heading dwarfs the labels";
  }
}

// The Nu HTML checker finds no error or warning; axe-core no violation but
// the contrast of the sysop's colours, which the defaults' dark blue and
// red fail, and none at all where every colour is bright.
TEST_F(HistoryPageInBrowser, TheCheckersFindNothing) {
  if (!HaveNuChecker() || !HaveAxe())
    GTEST_SKIP() << "vnu-jar, axe-core or java is missing (tools/install-deps.sh installs them)";
  for (const char* colors : {"", "15"}) {
    TestDir board;
    ASSERT_NO_FATAL_FAILURE(WriteLongBoard(board, colors));
    EXPECT_EQ(NuCheckerMessages(board, "page.html"), "") << "colours " << colors;
    std::vector<ProbeRow> rows = ProbePage(chromium, board, "page.html", {390, 1280}, true);
    for (const ProbeRow& r : rows) {
      if (r.kind != "axe") continue;
      bool chosen = r.fields[0] == "color-contrast" && *colors == 0;
      EXPECT_TRUE(chosen) << r.width << ": " << r.fields[0] << " (" << r.fields[1] << ") at "
                          << r.fields[3] << ", colour " << r.fields[2];
    }
  }
}

}  // namespace
