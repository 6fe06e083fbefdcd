#include "viewer/view_lines.h"

#include <gtest/gtest.h>

namespace {

// Lines as "text{code}text" with "/" for an ended line, for comparing.
std::string Describe(const std::vector<ViewLine>& lines) {
  std::string s;
  for (const ViewLine& line : lines) {
    for (const ViewPiece& p : line.pieces)
      s += p.text.empty() ? "{" + std::to_string(p.color) + "}" : p.text;
    if (line.ended) s += "/";
  }
  return s;
}

TEST(SplitViewLines, LineEndsCodesAndEndOfFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"\r\n", "/"},
      {"a\r\nb\r\n", "a/b/"},
      {"a\r\nb", "a/b"},
      {"a\nb\rc\r\n\r\nd", "a/b/c//d"},
      {"|09A|17B|99C|abD", "{9}A{17}BCD"},
      // A code never reaches past its line's end.
      {"x|0\r\n|05y\r\n", "x/{5}y/"},
      {"x|\r\ny", "x/y"},
      {"|0404", "{4}04"},
      {"||05x", "5x"},
      // Byte 26 ends the file wherever it stands.
      {"a\r\n\x1a"
       "b\r\n",
       "a/"},
      {"ab\x1a", "ab"},
  };
  for (auto [file, want] : cases) EXPECT_EQ(Describe(SplitViewLines(file)), want) << file;
}

TEST(SplitViewLines, KeepsHighBytesAndControlBytesAsText) {
  std::vector<ViewLine> lines = SplitViewLines("\xda\xc4\x07\xbf\r\n");
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pieces.size(), 1u);
  EXPECT_EQ(lines[0].pieces[0].text, "\xda\xc4\x07\xbf");
}

}  // namespace
