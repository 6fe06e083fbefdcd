// The page of vornedal-view --html for the demo board, as headless Chromium
// draws it: the box's lines run unbroken from row to row, cells show in
// their VGA colours, the box fits the window as a caller's screen does and
// no other text is larger than its; the Nu HTML checker and axe-core find
// nothing. Run by tools/test-browser.sh, not by ctest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/headless_run.h"
#include "tests/browser/chromium_shot.h"
#include "tests/png_pixels.h"

namespace {

// A pixel of the box's colour (light blue, #5555ff), or of the soft edge
// that anti-aliasing gives it against black.
bool BoxPixel(Rgb p) { return p.b >= 110 && p.b > p.r + 40 && p.b > p.g + 40; }

// Runs of neighbouring indexes, as [first, last].
std::vector<std::pair<int, int>> Runs(const std::vector<int>& at) {
  std::vector<std::pair<int, int>> runs;
  for (int i : at) {
    if (!runs.empty() && i - runs.back().second <= 1)
      runs.back().second = i;
    else
      runs.push_back({i, i});
  }
  return runs;
}

// Where the box stands in a screenshot of the page.
struct BoxInShot {
  int top = 0, bottom = 0;                  // rows of the top and bottom rules
  std::vector<std::pair<int, int>> lines;  // columns of the three vertical lines
};

// Finds the box's four rules (rows of its colour across much of the box's
// width) and its three vertical lines, and checks that the lines run
// unbroken from the top rule to the bottom one.
void FindUnbrokenBox(const PngPixels& p, BoxInShot* box) {
  std::vector<int> ruleRows, lineColumns;
  for (int y = 0; y < p.height; ++y) {
    int n = 0;
    for (int x = 0; x < p.width; ++x) n += BoxPixel(p.At(x, y));
    if (n > p.width / 2) ruleRows.push_back(y);
  }
  std::vector<std::pair<int, int>> rules = Runs(ruleRows);
  ASSERT_EQ(rules.size(), 4u) << "top, heading and speed separators, bottom";
  int top = rules.front().first, bottom = rules.back().second;
  for (int x = 0; x < p.width; ++x) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) n += BoxPixel(p.At(x, y));
    if (n > (bottom - top) / 2) lineColumns.push_back(x);
  }
  std::vector<std::pair<int, int>> lines = Runs(lineColumns);
  ASSERT_EQ(lines.size(), 3u);
  for (auto [first, last] : lines) {
    for (int y = top; y <= bottom; ++y) {
      bool lit = false;
      for (int x = std::max(first - 1, 0); x <= std::min(last + 1, p.width - 1); ++x)
        lit = lit || BoxPixel(p.At(x, y));
      ASSERT_TRUE(lit) << "gap in the line at x " << first << ", y " << y << " (box from " << top
                       << " to " << bottom << ")";
    }
  }
  *box = {top, bottom, lines};
}

class HtmlPageInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromiumPath = FindChromium();
    if (chromiumPath.empty()) GTEST_SKIP() << "chromium is not installed";
    std::string board = workDir / "board";
    ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) + "; echo $?"),
              "0\n");
    ASSERT_EQ(RunHeadless(board, VORNEDAL_BIN).status, 0);
    HeadlessRun view =
        RunHeadless(board, VORNEDAL_VIEW_BIN " --html -o ../page.html C:/TELEGARD/BULLETIN/VORNEDAL.MSG");
    ASSERT_EQ(view.status, 0) << view.err;
    ASSERT_EQ(view.out, "");
  }

  // The page as Chromium draws it in a window width pixels wide.
  PngPixels Screenshot(int width) {
    PngPixels p = ChromiumScreenshot(chromiumPath, workDir, "page.html",
                                     "page-" + std::to_string(width) + ".png", width, 600);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.width, width);
    return p;
  }

  TestDir workDir;
  std::string chromiumPath;
};

TEST_F(HtmlPageInBrowser, DemoBulletinUnbrokenAndInItsColours) {
  PngPixels p = Screenshot(1000);
  ASSERT_EQ(p.error, "");
  BoxInShot box;
  ASSERT_NO_FATAL_FAILURE(FindUnbrokenBox(p, &box));
  int top = box.top, bottom = box.bottom;
  const std::vector<std::pair<int, int>>& lines = box.lines;

  // Cells by line and column as the bulletin counts them: the lines stand
  // in columns 7 and 74, the top rule in line 2 and the bottom one in 21.
  double left = (lines.front().first + lines.front().second) / 2.0;
  double right = (lines.back().first + lines.back().second) / 2.0;
  double cellWidth = (right - left) / 67, cellHeight = (bottom - top) / 19.0;
  auto brightest = [&](int line, int column) {
    int cx = static_cast<int>(left + (column - 7) * cellWidth);
    int cy = static_cast<int>(top + (line - 2) * cellHeight);
    Rgb best;
    for (int y = cy - cellHeight / 2 + 1; y < cy + cellHeight / 2; ++y)
      for (int x = cx - cellWidth / 2 + 1; x < cx + cellWidth / 2; ++x) {
        Rgb q = p.At(x, y);
        if (q.r + q.g + q.b > best.r + best.g + best.b) best = q;
      }
    return best;
  };
  struct Cell {
    int line, column, color;
    const char* what;
  } cells[] = {
      {2, 7, 9, "top left corner"},       {3, 9, 3, "S of Statistics"},
      {5, 31, 11, "calls total"},          {5, 46, 13, "rank 1"},
      {5, 49, 5, "a file name"},           {16, 10, 2, "speed label"},
      {16, 44, 4, "V of VORNEDAL"},        {19, 44, 14, "T of the board's name"},
      {19, 54, 12, "M of Modem"},          {20, 44, 12, "the date"},
  };
  for (const Cell& c : cells) {
    Rgb want = VgaColor(c.color), got = brightest(c.line, c.column);
    EXPECT_TRUE(std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 &&
                std::abs(got.b - want.b) <= 8)
        << c.what << ": " << got.r << "," << got.g << "," << got.b;
  }
  EXPECT_EQ(brightest(5, 25), Rgb{}) << "a blank cell is black";
}


// A phone's width: the whole box, its right border inside the window, its
// lines unbroken, centred as on the wide one.
TEST_F(HtmlPageInBrowser, WholeBoxInANarrowOrAWideWindow) {
  for (int width : {420, 1000}) {
    PngPixels p = Screenshot(width);
    ASSERT_EQ(p.error, "") << width;
    BoxInShot box;
    ASSERT_NO_FATAL_FAILURE(FindUnbrokenBox(p, &box)) << width;
    int left = box.lines.front().first, right = box.lines.back().second;
    EXPECT_GT(left, 0) << width;
    EXPECT_LT(right, p.width - 1) << width << ": the right border is cut";
    int cell = (right - left) / 67;
    EXPECT_LE(std::abs(left - (p.width - 1 - right)), 2 * cell + 2) << width << ": not centred";
    // The line under the box: grey text below the bottom rule.
    int grey = 0;
    for (int y = box.bottom + 2; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        Rgb q = p.At(x, y);
        grey += q.r > 100 && std::abs(q.r - q.g) < 20 && std::abs(q.r - q.b) < 20;
      }
    EXPECT_GT(grey, 20) << width << ": no line under the box";
  }
}

// On a phone (390 pixels) and a desktop (1280): the box takes most of the
// width and fits it, and the heading and the line under the box are never
// larger than the box's text; nothing breaks or scrolls sideways.
TEST_F(HtmlPageInBrowser, TheBoxFitsAndNoOtherTextIsLarger) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  const std::vector<int> widths = {390, 1280};
  std::vector<ProbeRow> rows = ProbePage(chromiumPath, workDir, "page.html", widths, false);
  for (int width : widths) {
    ExpectNoLayoutFaults(rows, width);
    double box = 1e9, other = 0;
    int texts = 0;
    for (const ProbeRow& r : rows) {
      if (r.width != width) continue;
      const std::vector<std::string>& f = r.fields;
      if (r.kind != "text") continue;
      double height = std::atof(f[1].c_str());
      if (f[0].find("pre") != std::string::npos) {
        box = std::min(box, height);
        EXPECT_EQ(f[2], std::to_string(std::atoi(f[3].c_str()) + 1)) << width << ": " << f[4];
      } else {
        other = std::max(other, height);
        ++texts;
      }
    }
    EXPECT_EQ(texts, 3) << width << ": the heading, \"Made\" and its time";
    EXPECT_LE(other, box) << width;
    PngPixels p = DecodePng(workDir.Read("page-" + std::to_string(width) + ".png"));
    ASSERT_EQ(p.error, "") << width;
    BoxInShot shot;
    ASSERT_NO_FATAL_FAILURE(FindUnbrokenBox(p, &shot)) << width;
    int left = shot.lines.front().first, right = shot.lines.back().second;
    EXPECT_GT(left, 0) << width;
    EXPECT_LT(right, width - 1) << width;
    // The box's 68 columns of the 80 are most of the width where the font
    // shrinks with it, the full 16 pixels' on a desktop.
    if (width < 800) {
      EXPECT_GT(right - left, width * 68 / 80 * 0.85) << width;
    }
  }
}

// The Nu HTML checker finds no error or warning; axe-core no violation but
// the contrast of the bulletin's own colours, the sysop's choice.
TEST_F(HtmlPageInBrowser, TheCheckersFindNothing) {
  if (!HaveNode() || !HaveNuChecker() || !HaveAxe())
    GTEST_SKIP() << "node, vnu-jar, axe-core or java is missing (tools/install-deps.sh installs them)";
  EXPECT_EQ(NuCheckerMessages(workDir, "page.html"), "");
  int contrast = 0;
  for (const ProbeRow& r : ProbePage(chromiumPath, workDir, "page.html", {390, 1280}, true)) {
    if (r.kind != "axe") continue;
    bool chosen = r.fields[0] == "color-contrast" && r.fields[3].starts_with(".f");
    contrast += chosen;
    EXPECT_TRUE(chosen) << r.width << ": " << r.fields[0] << " (" << r.fields[1] << ") at "
                        << r.fields[3] << ", colour " << r.fields[2];
  }
  // The demo's dark magenta and red, which the checker sees.
  EXPECT_GT(contrast, 0);
}

}  // namespace
