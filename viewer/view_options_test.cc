#include "viewer/view_options.h"

#include <gtest/gtest.h>

namespace {

struct OptionsCase {
  std::vector<std::string> args;
  const char* error;  // "" when taken
  ViewMode mode;
  const char* file;
};

TEST(ParseViewOptions, ModesFilesAndErrors) {
  const OptionsCase cases[] = {
      {{}, "", ViewMode::kTerminal, "-"},
      {{"VORNEDAL.MSG"}, "", ViewMode::kTerminal, "VORNEDAL.MSG"},
      {{"-"}, "", ViewMode::kTerminal, "-"},
      {{"--html", "B.MSG"}, "", ViewMode::kHtml, "B.MSG"},
      {{"B.MSG", "--ansi"}, "", ViewMode::kAnsi, "B.MSG"},
      {{"--ansi", "--ansi"}, "", ViewMode::kAnsi, "-"},
      {{"--", "--html"}, "", ViewMode::kTerminal, "--html"},
      {{"--bogus"}, "unknown option '--bogus'", ViewMode::kTerminal, "-"},
      {{"-x", "B.MSG"}, "unknown option '-x'", ViewMode::kTerminal, "-"},
      {{"--html=yes"}, "unknown option '--html=yes'", ViewMode::kTerminal, "-"},
      {{"--html", "--ansi"}, "--html and --ansi cannot be combined", ViewMode::kHtml, "-"},
      {{"A.MSG", "B.MSG"},
       "only one file can be shown, got 'A.MSG' and 'B.MSG'",
       ViewMode::kTerminal,
       "A.MSG"},
  };
  for (const OptionsCase& k : cases) {
    ViewOptions o;
    std::string where = k.args.empty() ? "(none)" : k.args[0];
    EXPECT_EQ(ParseViewOptions(k.args, &o), k.error) << where;
    if (*k.error) continue;
    EXPECT_EQ(o.mode, k.mode) << where;
    EXPECT_EQ(o.file, k.file) << where;
  }
}

TEST(ParseViewOptions, HelpAndVersion) {
  ViewOptions o;
  EXPECT_EQ(ParseViewOptions({"--help", "--version"}, &o), "");
  EXPECT_TRUE(o.help);
  EXPECT_TRUE(o.version);
}

}  // namespace
