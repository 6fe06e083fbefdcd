#include "check/check_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseCheckOptions, TakesOneFolderOrOneOfTheTwoOptions) {
  struct Case {
    std::vector<std::string> args;
    CheckOptions::Action action;
    std::string dir;
  } cases[] = {
      {{}, CheckOptions::kCheck, ""},
      {{"board"}, CheckOptions::kCheck, "board"},
      {{"--", "-odd"}, CheckOptions::kCheck, "-odd"},
      {{"-"}, CheckOptions::kCheck, "-"},
      {{"--help"}, CheckOptions::kHelp, ""},
      {{"--version"}, CheckOptions::kVersion, ""},
      {{"--", "--help"}, CheckOptions::kCheck, "--help"},
      {{"--help", "board"}, CheckOptions::kUsageError, ""},
      {{"-v"}, CheckOptions::kUsageError, ""},
      {{"a", "b"}, CheckOptions::kUsageError, ""},
      {{""}, CheckOptions::kUsageError, ""},
  };
  for (const Case& k : cases) {
    CheckOptions o = ParseCheckOptions(k.args);
    std::string shown;
    for (const std::string& a : k.args) shown += "[" + a + "]";
    EXPECT_EQ(o.action, k.action) << shown;
    EXPECT_EQ(o.dir, k.dir) << shown;
    EXPECT_EQ(o.action == CheckOptions::kUsageError, !o.error.empty()) << shown;
  }
}

}  // namespace
