#include "check/check_options.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseCheckOptions, TakesFoldersOrOneOfTheTwoOptions) {
  using Folders = std::vector<std::string>;
  struct Case {
    std::vector<std::string> args;
    CheckOptions::Action action;
    Folders folders;
  } cases[] = {
      {{}, CheckOptions::kCheck, {}},
      {{"board"}, CheckOptions::kCheck, {"board"}},
      {{"--", "-odd"}, CheckOptions::kCheck, {"-odd"}},
      {{"-"}, CheckOptions::kCheck, {"-"}},
      {{"-C", "srv"}, CheckOptions::kCheck, {"srv"}},
      {{"--directory=srv"}, CheckOptions::kCheck, {"srv"}},
      {{"--directory", "srv", "-Cbbs"}, CheckOptions::kCheck, {"srv", "bbs"}},
      {{"board", "-C", "srv"}, CheckOptions::kCheck, {"srv", "board"}},
      {{"-C", "--help"}, CheckOptions::kCheck, {"--help"}},
      {{"--help"}, CheckOptions::kHelp, {}},
      {{"--version"}, CheckOptions::kVersion, {}},
      {{"--", "--help"}, CheckOptions::kCheck, {"--help"}},
      {{"--help", "board"}, CheckOptions::kHelp, {}},
      {{"a", "b", "-x", "--version"}, CheckOptions::kVersion, {}},
      {{"-C"}, CheckOptions::kUsageError, {}},
      {{"-v"}, CheckOptions::kUsageError, {}},
      {{"a", "b"}, CheckOptions::kUsageError, {}},
      {{""}, CheckOptions::kUsageError, {}},
  };
  for (const Case& k : cases) {
    CheckOptions o = ParseCheckOptions(k.args);
    std::string shown;
    for (const std::string& a : k.args) shown += "[" + a + "]";
    EXPECT_EQ(o.action, k.action) << shown;
    EXPECT_EQ(o.folders, k.folders) << shown;
    EXPECT_EQ(o.action == CheckOptions::kUsageError, !o.error.empty()) << shown;
  }
}

}  // namespace
