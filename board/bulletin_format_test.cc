#include "board/bulletin_format.h"

#include <gtest/gtest.h>

#include "common/pipe_text.h"

namespace {

TEST(Percentage, WholeNumbersWithHalvesRoundedUp) {
  struct Case {
    uint16_t count, total;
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
    EXPECT_EQ(BoardNameField(c.name), c.field) << c.name;
    EXPECT_EQ(VisibleText(BoardNameField(c.name)).size(), 30u) << c.name;
  }
}

}  // namespace
