/*
 * Pins the exact bytes and column counts of bulletin lines, rules and rows, using a small box with
 * panels of 3 and 2 columns.
 */
#include "common/bulletin_box.h"

#include <gtest/gtest.h>

namespace {

TEST(BulletinLine, CountsTheColumnsItShows) {
  BulletinLine line;
  line.Text(" ").Code("09").Piped("|14Name|1").PadTo(10).Vertical("03");
  EXPECT_EQ(line.bytes, " |09|14Name|1     |03\xB3");
  // One space and "Name" make 5 columns, the unfinished "|1" none; five spaces reach 10 and the
  // vertical line is the eleventh.
  EXPECT_EQ(line.width, 11u);
  line.PadTo(5);  // never cuts
  EXPECT_EQ(line.width, 11u);
}

TEST(BulletinBox, RulesAndRowsOfOneOrTwoPanels) {
  BulletinBox box{"  ", 3, 2};
  EXPECT_EQ(BoxRule(box, "09", kBoxTopLeft, 0, kBoxTopRight), "  |09\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xBF\r\n");
  EXPECT_EQ(BoxRule(box, "09", kBoxLeftTee, kBoxCross, kBoxRightTee),
            "  |09\xC3\xC4\xC4\xC4\xC5\xC4\xC4\xB4\r\n");
  BulletinLine inside;
  inside.Text("ab").PadTo(box.left).Vertical("09").Text("toolong");
  // A row is not padded: a figure too wide moves its right border.
  EXPECT_EQ(BoxRow(box, "09", inside), "  |09\xB3" "ab |09\xB3toolong|09\xB3\r\n");
}

}  // namespace
