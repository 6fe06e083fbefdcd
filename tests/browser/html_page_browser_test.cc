// The page of vornedal-view --html for the demo board, as headless Chromium
// draws it: the box's lines run unbroken from row to row, and cells show in
// their VGA colours. Run by tools/test-browser.sh, not by ctest.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/headless_run.h"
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

std::string Chromium() {
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::string path = ShellOutput(std::string("command -v ") + name);
    if (!path.empty()) return path.substr(0, path.size() - 1);
  }
  return "";
}

TEST(HtmlPageInBrowser, DemoBulletinUnbrokenAndInItsColours) {
  std::string chromium = Chromium();
  if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
  TestDir dir;
  std::string board = dir / "board";
  std::string made = ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) +
                                 " && cd " + ShellQuote(board) + " && setsid " VORNEDAL_BIN
                                 " </dev/null >/dev/null 2>&1 && " VORNEDAL_VIEW_BIN
                                 " --html C:/TELEGARD/BULLETIN/VORNEDAL.MSG >../page.html;"
                                 " echo $?");
  ASSERT_EQ(made, "0\n");

  // A profile of its own, nothing fetched or started beside the page; the
  // sandbox cannot run as root.
  std::string command = ShellQuote(chromium) +
                        " --headless --disable-gpu --disable-quic --no-first-run"
                        " --disable-background-networking --disable-component-update"
                        " --disable-sync --hide-scrollbars --user-data-dir=" +
                        ShellQuote(dir / "profile") + (geteuid() == 0 ? " --no-sandbox" : "") +
                        " --window-size=1000,600 --screenshot=" + ShellQuote(dir / "page.png") +
                        " " + ShellQuote("file://" + (dir / "page.html")) +
                        " >" + ShellQuote(dir / "chromium.log") + " 2>&1 </dev/null; echo $?";
  ASSERT_EQ(ShellOutput("timeout 120 " + command), "0\n") << dir.Read("chromium.log");
  PngPixels p = DecodePng(dir.Read("page.png"));
  ASSERT_EQ(p.error, "");

  // The four rules: rows of the box's colour across much of the page.
  std::vector<int> ruleRows, lineColumns;
  for (int y = 0; y < p.height; ++y) {
    int n = 0;
    for (int x = 0; x < p.width; ++x) n += BoxPixel(p.At(x, y));
    if (n > p.width / 2) ruleRows.push_back(y);
  }
  std::vector<std::pair<int, int>> rules = Runs(ruleRows);
  ASSERT_EQ(rules.size(), 4u) << "top, heading and speed separators, bottom";
  int top = rules.front().first, bottom = rules.back().second;
  // The three vertical lines: columns of it over most of the box's height.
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

}  // namespace
