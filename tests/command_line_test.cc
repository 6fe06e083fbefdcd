// The command line of vornedal and vornedal-config: --help or --version alone
// is answered on standard output and touches no file; every other argument
// is ignored, so the program runs as it would without (and, in an empty
// folder, says VORNEDAL.CFG is missing or creates it).
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/headless_run.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err, left;  // left: the names in the folder afterwards
};

// toFull: standard output goes to /dev/full, where every write fails.
Outcome RunInEmptyFolder(const char* program, const std::string& args, bool toFull = false) {
  TestDir dir;
  std::string line = std::string(program) + " " + args;
  if (toFull) line = "sh -c " + ShellQuote("exec " + line + " >/dev/full");
  HeadlessRun run = RunHeadless(dir.Path(), line);
  Outcome r{run.status, run.out, run.err};
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    r.left += e.path().filename().string() + " ";
  return r;
}

TEST(CommandLine, HelpAndVersionAloneTouchNothing) {
  struct Case {
    const char* program;
    const char* name;
  } programs[] = {{VORNEDAL_BIN, "vornedal"}, {VORNEDAL_CONFIG_BIN, "vornedal-config"}};
  for (const Case& p : programs) {
    Outcome help = RunInEmptyFolder(p.program, "--help");
    EXPECT_EQ(help.status, 0) << p.name;
    EXPECT_TRUE(help.out.starts_with(std::string("Usage: ") + p.name + "\n")) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos) << p.name;
    EXPECT_EQ(help.err + help.left, "") << p.name;

    Outcome version = RunInEmptyFolder(p.program, "--version");
    EXPECT_EQ(version.status, 0) << p.name;
    EXPECT_EQ(version.out, std::string(p.name) + " 1.00\n");
    EXPECT_EQ(version.err + version.left, "") << p.name;

    Outcome full = RunInEmptyFolder(p.program, "--version", true);
    EXPECT_EQ(full.status, 1) << p.name << ": a lost answer is a failure";
    EXPECT_EQ(full.left, "") << p.name;
  }
}

TEST(CommandLine, AnythingElseIsIgnored) {
  for (const char* args : {"--help --version", "--version x", "-h"}) {
    Outcome gen = RunInEmptyFolder(VORNEDAL_BIN, args);
    EXPECT_EQ(gen.status, 1) << args;
    EXPECT_EQ(gen.err, "\nVORNEDAL v1.00 - Error\nError accessing VORNEDAL.CFG\n") << args;
    EXPECT_EQ(gen.out, "") << args;

    Outcome editor = RunInEmptyFolder(VORNEDAL_CONFIG_BIN, args);
    EXPECT_EQ(editor.status, 255) << args << ": ran until its input ended";
    EXPECT_EQ(editor.left, "VORNEDAL.CFG ") << args;
  }
}

}  // namespace
