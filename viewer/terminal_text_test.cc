#include "viewer/terminal_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalText, GlyphsColoursAndFinalReset) {
  std::string file = "  |09\xda\xc4|04R|12L|16|18\r\n\x01\x1b\t|5\r\n";
  EXPECT_EQ(TerminalText(SplitViewLines(file)),
            "  \x1b[94m┌─\x1b[31mR\x1b[91mL\x1b[40m\x1b[42m\n☺←○\n\x1b[0m");
}

TEST(TerminalText, PlainFileIsLeftAsItIs) {
  EXPECT_EQ(TerminalText(SplitViewLines("one\r\ntwo")), "one\ntwo");
  EXPECT_EQ(TerminalText(SplitViewLines("")), "");
}

}  // namespace
