#include "common/bulletin_fields.h"

#include <gtest/gtest.h>

#include "common/pipe_text.h"

namespace {

TEST(Percentage, WholeNumbersWithHalvesRoundedUp) {
  struct Case {
    int64_t count, total;
    const char* shown;
  } cases[] = {
      {1, 32, "  3.13"},      // 3.125: a binary-float formatter gives 3.12
      {1, 3, " 33.33"},
      {2, 3, " 66.67"},
      {57, 57, "100.00"},
      {1, 160, "  0.63"},     // 0.625
      {1, 20000, "  0.01"},   // 0.005
      {0, 57, "  0.00"},
      {0, 0, "  0.00"},
      {1, 0, "  0.00"},       // calls in a group of a total wrapped to 0: no division
      {65535, 1, "6553500.00"},  // a group larger than a wrapped total
      {int64_t{1} << 50, int64_t{1} << 51, " 50.00"},  // sums of decades: no product wraps
  };
  for (const Case& c : cases)
    EXPECT_EQ(Percentage(c.count, c.total), c.shown) << c.count << " of " << c.total;
}

TEST(BoardNameField, FillsThirtyVisibleColumns) {
  struct Case {
    std::string name, field;
  } cases[] = {
      {"", std::string(30, ' ')},
      {"The Example Board", "The Example Board" + std::string(13, ' ')},
      {"|14Twenty Visible|12 Chars", "|14Twenty Visible|12 Chars" + std::string(10, ' ')},
      {"|09" + std::string(30, 'x'), "|09" + std::string(30, 'x')},
      {std::string(31, 'y'), std::string(30, 'y')},
      // Cut after the 30th visible character; the codes before it stay.
      {"|01" + std::string(20, 'a') + "|02" + std::string(15, 'b') + "|03",
       "|01" + std::string(20, 'a') + "|02" + std::string(10, 'b')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardNameField(c.name, "12"), c.field) << c.name;
    EXPECT_EQ(VisibleText(BoardNameField(c.name, "12")).size(), 30u) << c.name;
  }
}

// A background the name or its colour leaves ends with the name, so the
// padding and the border after it are drawn on black.
TEST(BoardNameField, EndsTheBackgroundTheNameLeaves) {
  struct Case {
    std::string name, color, field;
  } cases[] = {
      {"|20|14Red |17|15Blue", "12", "|20|14Red |17|15Blue|16" + std::string(22, ' ')},
      {"|20Blue|16 Black", "12", "|20Blue|16 Black" + std::string(20, ' ')},  // already back
      {"|23Grey|09", "12", "|23Grey|09|16" + std::string(26, ' ')},  // a foreground keeps it
      {"Plain", "17", "Plain|16" + std::string(25, ' ')},              // from the colour field
      {"|16Plain", "17", "|16Plain" + std::string(25, ' ')},
      {"Plain", "1", "Plain" + std::string(25, ' ')},       // "|1P" names no colour
      {"|24|1xNo", "12", "|24|1xNo" + std::string(28, ' ')},  // no colour codes
      {"`17Quoted", "12", "`17Quoted" + std::string(24, ' ')},  // a backquote is shown as text
      // Cut: the background still ends with the name, but not where the cut
      // leaves a code open, which would take the bar in.
      {"|17" + std::string(35, 'z'), "12", "|17" + std::string(30, 'z') + "|16"},
      {"|17" + std::string(29, 'z') + "|1", "12", "|17" + std::string(29, 'z') + "|1" +
                                                      std::string(1, ' ')},
      {"|17" + std::string(31, 'z') + "|1", "12", "|17" + std::string(30, 'z') + "|16"},
      {"|17" + std::string(29, 'z') + "`x|1zz", "12", "|17" + std::string(29, 'z') + "`x|1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoardNameField(c.name, c.color), c.field) << c.name << " in " << c.color;
    bool ends = c.field.size() >= 3 && c.field.find("|16") != std::string::npos &&
                c.field.find("|16") >= c.field.find_last_not_of(' ') - 2;
    EXPECT_EQ(NameLeavesBackground(c.name, c.color), ends) << c.name;
  }
}

}  // namespace
