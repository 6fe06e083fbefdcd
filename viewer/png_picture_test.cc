#include "viewer/png_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/png_pixels.h"
#include "tests/sample_bulletin.h"
#include "viewer/ansi_file.h"
#include "viewer/sauce_record.h"
#include "viewer/view_lines.h"

namespace {

constexpr int kW = kPictureCellWidth, kH = kPictureCellHeight;

// The picture of the sample bulletin, fed as vornedal-view feeds it: the
// ANSI export with its record.
PngPixels SamplePicture() {
  SauceInfo info;
  info.title = "VORNEDAL.MSG";
  info.date = "19960801";
  info.lines = 22;
  std::string png;
  std::string why = PngPicture(WithSauce(AnsiFile(SplitViewLines(Cp437File(kSampleBulletin))),
                                         info), &png);
  EXPECT_EQ(why, "");
  PngPixels pixels = DecodePng(png);
  EXPECT_EQ(pixels.error, "");
  return pixels;
}

// The colours in the cell of a line and column (both from 1, as the
// bulletin's layout counts them).
std::set<int> CellColors(const PngPixels& p, int line, int column) {
  std::set<int> found;
  for (int y = (line - 1) * kH; y < line * kH; ++y)
    for (int x = (column - 1) * kW; x < column * kW; ++x)
      for (int c = 0; c < 16; ++c)
        if (p.At(x, y) == VgaColor(c)) found.insert(c);
  return found;
}

TEST(PngPicture, SampleBulletinAtTheVgaCellSize) {
  PngPixels p = SamplePicture();
  // 80 columns; the rows up to the last one that shows anything (line 21,
  // the bottom border; line 22 is empty).
  EXPECT_EQ(p.width, 80 * kW);
  EXPECT_EQ(p.height, 21 * kH);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      bool pc = false;
      for (int c = 0; c < 16 && !pc; ++c) pc = p.At(x, y) == VgaColor(c);
      ASSERT_TRUE(pc) << "pixel " << x << "," << y << " is no PC colour";
    }
}

TEST(PngPicture, CellsInTheirColours) {
  PngPixels p = SamplePicture();
  ASSERT_EQ(p.error, "");
  struct Cell {
    int line, column, color;
    const char* what;
  } cells[] = {
      {2, 7, 9, "top left corner"},      {5, 9, 3, "C of Calls"},
      {5, 31, 11, "last digit of the calls total"},
      {5, 46, 13, "rank 1"},             {5, 52, 5, "G of GAME.ZIP"},
      {5, 72, 13, "its downloads"},      {16, 10, 2, "speed label"},
      {16, 31, 10, "call count"},        {16, 44, 4, "V of VORNEDAL"},
      {19, 44, 12, "T of the board's name"}, {21, 74, 9, "bottom right corner"},
  };
  for (const Cell& c : cells)
    EXPECT_EQ(CellColors(p, c.line, c.column), (std::set<int>{0, c.color})) << c.what;
  EXPECT_EQ(CellColors(p, 1, 1), std::set<int>{0});  // the empty first line
}

TEST(PngPicture, BoxLinesJoin) {
  PngPixels p = SamplePicture();
  ASSERT_EQ(p.error, "");
  Rgb box = VgaColor(9);
  // The middle line (column 42): a stem lit in every pixel row from the top
  // border to the bottom one.
  int stem = -1;
  for (int x = 41 * kW; x < 42 * kW && stem < 0; ++x) {
    bool whole = true;
    for (int y = 2 * kH; y < 20 * kH && whole; ++y) whole = p.At(x, y) == box;
    if (whole) stem = x;
  }
  ASSERT_GE(stem, 0) << "no unbroken stem in column 42";
  // The top border, in every pixel column from its corner to the other,
  // the ninth of each cell included.
  int rule = -1;
  for (int y = kH; y < 2 * kH && rule < 0; ++y)
    if (p.At(10 * kW, y) == box) rule = y;
  ASSERT_GE(rule, 0);
  for (int x = 6 * kW + kW / 2; x < 73 * kW + kW / 2; ++x)
    ASSERT_EQ(p.At(x, rule), box) << "gap in the top border at x " << x;
}

}  // namespace
