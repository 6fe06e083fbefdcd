#include "viewer/ansi_file.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiFile, SmallCaseByteForByte) {
  // Box bytes stay CP437; bright colours are bold plus 30-37, and a dim one
  // after a bright one starts from 0 again, keeping the background.
  std::string file =
      "      |09\xda\xc4\xbf\r\n"
      "|03Hi |11there|17 |04x|24|\r\n"
      "\r\n"
      "end|07";
  std::string want =
      "      \x1b[0;1;34m\xda\xc4\xbf\r\n"
      "\x1b[0;36mHi \x1b[0;1;36mthere\x1b[0;1;36;44m \x1b[0;31;44mx\r\n"
      "\r\n"
      "end\x1b[0;37;44m\x1b[0m";
  EXPECT_EQ(AnsiFile(SplitViewLines(file)), want);
}

TEST(AnsiFile, PlainTextGetsNoSequences) {
  EXPECT_EQ(AnsiFile(SplitViewLines("a|99b\nc")), "ab\r\nc");
}

TEST(AnsiFile, BackgroundBeforeAnyForeground) {
  EXPECT_EQ(AnsiFile(SplitViewLines("|23x|00y\r\n")), "\x1b[0;47mx\x1b[0;30;47my\r\n\x1b[0m");
}

}  // namespace
