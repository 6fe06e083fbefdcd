// vornedal-history's page as headless Chromium draws it, 1000 and 420
// pixels wide: every chart shows its bars or lines. Run by
// tools/test-browser.sh, not by ctest.
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(HistoryPageInBrowser, EveryChartIsDrawnWideAndNarrow) {
  std::string chromium = FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  TestDir dir;
  // Three years in which every counter moves from day to day.
  TestBoard board;
  board.history.clear();
  for (int i = 0; i < 1095; ++i) {
    int year = 94 + i / 365, dayOfYear = i % 365, month = dayOfYear / 31 + 1;
    int day = dayOfYear % 31 + 1;
    if (month > 12 || day > 28) continue;
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year);
    auto wave = [&](int period, int scale) {
      return static_cast<uint16_t>(scale / 4 + (i * 7919 % period) * scale / period);
    };
    HistoryDay d{.date = date, .minutesActive = wave(97, 900), .calls = wave(41, 60),
                           .newUsers = wave(5, 4), .publicPosts = wave(13, 30),
                           .privatePosts = wave(11, 12), .netmailPosts = wave(7, 6),
                           .uploads = wave(17, 9), .downloads = wave(23, 40),
                           .uploadKB = wave(29, 3000), .downloadKB = wave(31, 9000)};
    d.speedCounts[1] = static_cast<uint16_t>(20 - i / 60);
    d.speedCounts[6] = 5;
    d.speedCounts[16] = static_cast<uint16_t>(i / 40);
    board.history.push_back(d);
  }
  board.Write(dir);
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_HISTORY_BIN
                        " --html page.html; echo $?"),
            "0\n");
  const int kCharts = 13;
  for (int width : {1000, 420}) {
    PngPixels p = ChromiumScreenshot(chromium, dir, "page.html",
                                     "page-" + std::to_string(width) + ".png", width, 6000);
    ASSERT_EQ(p.error, "");
    // Each chart is a band of rows that are not all black (its value axis
    // runs from its title to its dates), apart from the next by the page's
    // margin; it is drawn when its series' colours show in it.
    double scale = std::min(width - 32, 720) / 720.0;
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < p.height; ++y) {
      bool lit = false;
      for (int x = 0; x < p.width && !lit; ++x) lit = p.At(x, y).r + p.At(x, y).g + p.At(x, y).b > 24;
      if (!lit) continue;
      if (bands.empty() || y - bands.back().second > 12) bands.push_back({y, y});
      bands.back().second = y;
    }
    // In a chart's plot (below its title and legend, above its dates, right
    // of its values' labels), the only pixels of those hues are its series.
    int svgLeft = (width - std::min(width - 32, 760)) / 2;
    int charts = 0;
    for (auto [first, last] : bands) {
      double height = (last - first) / scale;
      if (height < 180 || height > 240) continue;
      int n = 0;
      for (int y = first + static_cast<int>(30 * scale); y < last - static_cast<int>(24 * scale); ++y)
        for (int x = svgLeft + static_cast<int>(80 * scale); x < p.width; ++x) n += SeriesPixel(p.At(x, y));
      charts += n > 500;  // more than a line of text would give
    }
    EXPECT_EQ(charts, kCharts) << width << " pixels wide";
    EXPECT_LE(bands.back().second, p.height - 10) << "the page fits the window";
  }
}

}  // namespace
