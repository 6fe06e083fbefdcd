#include "common/terminal_safe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(TerminalSafe, ShowsEachControlByteAsHexInBrackets) {
  struct Case {
    std::string text;
    QuotedBytes bytes;
    std::string shown;
  } cases[] = {
      // The attacks on the terminal: its title, tmux's clipboard, a clear.
      {"A\x1b]0;T\aB", QuotedBytes::kRaw, "A<1B>]0;T<07>B"},
      {"\x1b]52;c;aGk=\a", QuotedBytes::kUtf8, "<1B>]52;c;aGk=<07>"},
      {"\x1b[2J", QuotedBytes::kCp437, "<1B>[2J"},
      {"a\nb\rc\0d\x7f"s, QuotedBytes::kUtf8, "a<0A>b<0D>c<00>d<7F>"},
      {"C:\\TG\\FILES\\", QuotedBytes::kRaw, "C:\\TG\\FILES\\"},
      // 128-159: controls of their own when written byte for byte; in a
      // DOS text, the glyphs Ç to ƒ; in UTF-8, continuation bytes.
      {"\x9b" "2J\x80\xa0", QuotedBytes::kRaw, "<9B>2J<80>\xa0"},
      {"Caf\x82\x9b", QuotedBytes::kCp437, "Caf\x82\x9b"},
      {"café — ✓ 𝄞", QuotedBytes::kUtf8, "café — ✓ 𝄞"},
      {"\xc2\x9b" "2J", QuotedBytes::kUtf8, "<9B>2J"},        // U+009B, CSI
      {"x\x9by\xff\xe2\x80", QuotedBytes::kUtf8, "x<9B>y\xff\xe2<80>"},  // stray bytes
      {"\xe0\x80\x9b", QuotedBytes::kUtf8, "\xe0<80><9B>"},   // overlong, so no sequence
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.text, c.bytes), c.shown) << c.shown;
}

}  // namespace
