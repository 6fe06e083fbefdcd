#include "common/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/test_dir.h"

namespace {

// What vornedal and vornedal-config see: the folders of -C and the operands
// they warn about, with "--" ending the options.
TEST(ParseCommandLine, SplitsFoldersFromOperands) {
  struct Case {
    std::vector<std::string> args;
    CommandLine::Action action;
    std::vector<std::string> folders;
    std::string operands;  // each as [text] or, looking like an option, <text>
  } cases[] = {
      {{"/srv/bbs"}, CommandLine::kRun, {}, "[/srv/bbs]"},
      {{"-C", "/srv/bbs", "-q"}, CommandLine::kRun, {"/srv/bbs"}, "<-q>"},
      {{"-C/srv", "--directory", "bbs", "--directory=x"}, CommandLine::kRun, {"/srv", "bbs", "x"}, ""},
      {{"--directory="}, CommandLine::kRun, {""}, ""},
      {{"--", "-C", "x"}, CommandLine::kRun, {}, "[-C][x]"},
      {{"-", "--dir=x"}, CommandLine::kRun, {}, "[-]<--dir=x>"},
      {{"x", "--version", "--help"}, CommandLine::kVersion, {}, "[x]"},
      {{"-C", "/missing", "--help"}, CommandLine::kHelp, {"/missing"}, ""},
      {{"--directory"}, CommandLine::kUsageError, {}, ""},
      {{"-C", "--help"}, CommandLine::kRun, {"--help"}, ""},
      {{"--help", "-C"}, CommandLine::kHelp, {}, ""},
  };
  for (const Case& k : cases) {
    CommandLine c = ParseCommandLine(k.args);
    std::string shown, operands;
    for (const std::string& a : k.args) shown += "[" + a + "]";
    for (const CommandLine::Operand& o : c.operands)
      operands += (o.option ? "<" : "[") + o.text + (o.option ? ">" : "]");
    EXPECT_EQ(c.action, k.action) << shown;
    EXPECT_EQ(c.folders, k.folders) << shown;
    EXPECT_EQ(operands, k.operands) << shown;
    EXPECT_EQ(c.action == CommandLine::kUsageError, !c.error.empty()) << shown;
  }
}

TEST(EnterFolders, EachFromTheOneBeforeAndAMissingOneEndsWith66) {
  TestDir dir;
  std::filesystem::create_directories(dir / "srv/bbs");
  std::filesystem::path old = std::filesystem::current_path();
  EXPECT_EQ(EnterFolders({dir.Path(), "srv", "bbs"}, "test"), 0);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "srv/bbs"));
  for (std::vector<std::string> bad : {std::vector<std::string>{"nowhere"}, {""}})
    EXPECT_EQ(EnterFolders(bad, "test"), kNoFolderStatus) << bad[0];
  std::filesystem::current_path(old);
}

}  // namespace
