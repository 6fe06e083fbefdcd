// The command line of vornedal, vornedal-config and vornedal-check: -C DIR
// (or --directory=DIR, --directory DIR) runs in DIR as if started there, a
// DIR that cannot be entered ends with 66 and one line; --help or --version
// anywhere is answered on standard output and touches no file; every other
// argument of vornedal and vornedal-config is ignored with one line on
// standard error, so the program runs as it would without (and, in an empty
// folder, says VORNEDAL.CFG is missing or creates it).
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err, left;  // left: the names in the folder afterwards
};

// Runs program with args from within dir; toFull: standard output goes to
// /dev/full, where every write fails.
Outcome RunIn(const TestDir& dir, const char* program, const std::string& args,
              bool toFull = false) {
  std::string line = std::string(program) + " " + args;
  if (toFull) line += " >/dev/full";
  HeadlessRun run = RunHeadless(dir.Path(), line);
  Outcome r{run.status, run.out, run.err};
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    r.left += e.path().filename().string() + " ";
  return r;
}

Outcome RunInEmptyFolder(const char* program, const std::string& args, bool toFull = false) {
  TestDir dir;
  return RunIn(dir, program, args, toFull);
}

struct Program {
  const char* path;
  const char* name;
};
const Program kPrograms[] = {{VORNEDAL_BIN, "vornedal"}, {VORNEDAL_CONFIG_BIN, "vornedal-config"}};

TEST(CommandLine, HelpAndVersionAnywhereTouchNothing) {
  for (const Program& p : kPrograms) {
    for (const char* args : {"--help", "x --help --version", "-C /nowhere --help"}) {
      Outcome help = RunInEmptyFolder(p.path, args);
      EXPECT_EQ(help.status, 0) << p.name << " " << args;
      EXPECT_TRUE(help.out.starts_with(std::string("Usage: ") + p.name + " [-C DIR]\n")) << help.out;
      EXPECT_NE(help.out.find("--version"), std::string::npos) << p.name;
      EXPECT_EQ(help.err + help.left, "") << p.name << " " << args;
    }
    for (const char* args : {"--version", "--version --help", "-q --version -C"}) {
      Outcome version = RunInEmptyFolder(p.path, args);
      EXPECT_EQ(version.status, 0) << p.name << " " << args;
      EXPECT_EQ(version.out, std::string(p.name) + " 1.00\n");
      EXPECT_EQ(version.err + version.left, "") << p.name << " " << args;
    }
    Outcome full = RunInEmptyFolder(p.path, "--version", true);
    EXPECT_EQ(full.status, 1) << p.name << ": a lost answer is a failure";
    EXPECT_EQ(full.left, "") << p.name;
  }
}

TEST(CommandLine, AnythingElseIsIgnoredWithAWord) {
  struct Case {
    const char* args;
    std::vector<const char*> ignored;
  } cases[] = {{"-h", {"-h"}}, {"/srv/bbs", {"/srv/bbs"}}, {"-- -C x", {"-C", "x"}}};
  for (const Case& c : cases) {
    auto told = [&](const std::string& name) {
      std::string t;
      for (const char* a : c.ignored)
        t += name + ": ignoring '" + a + "'; use -C DIR to name the board's folder\n";
      return t;
    };
    Outcome gen = RunInEmptyFolder(VORNEDAL_BIN, c.args);
    EXPECT_EQ(gen.status, 1) << c.args;
    EXPECT_EQ(gen.err, told("vornedal") + "\nVORNEDAL v1.00 - Error\nError accessing VORNEDAL.CFG\n")
        << c.args;
    EXPECT_EQ(gen.out, "") << c.args;

    Outcome editor = RunInEmptyFolder(VORNEDAL_CONFIG_BIN, c.args);
    EXPECT_EQ(editor.status, 255) << c.args << ": ran until its input ended";
    EXPECT_EQ(editor.left, "VORNEDAL.CFG ") << c.args;
    EXPECT_TRUE(editor.err.starts_with(told("vornedal-config"))) << editor.err;
  }
}

// Each spelling, from the folder above the board and from anywhere else.
TEST(CommandLine, DirectoryOptionRunsInTheBoardsFolder) {
  TestDir board;
  TestBoard().Write(board);
  std::filesystem::path parent = std::filesystem::path(board.Path()).parent_path();
  std::string here = std::filesystem::path(board.Path()).filename().string();
  TestDir elsewhere;
  for (std::string args : {"-C " + here, "--directory=" + here, "--directory " + here,
                           "-C" + board.Path(), "-C / -C " + board.Path().substr(1)}) {
    std::filesystem::remove(board / "TG/BULL/VORNEDAL.MSG");
    bool relative = args.find(here) != std::string::npos && args.find(board.Path()) == std::string::npos;
    std::string from = relative ? parent.string() : elsewhere.Path();
    HeadlessRun run = RunHeadless(from, VORNEDAL_BIN " " + args);
    EXPECT_EQ(run.status, 0) << args;
    EXPECT_EQ(run.out + run.err, "") << args;
    EXPECT_TRUE(std::filesystem::exists(board / "TG/BULL/VORNEDAL.MSG")) << args;
  }
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere.Path()));

  TestDir empty;
  std::filesystem::create_directory(empty / "bbs");
  Outcome editor = RunIn(empty, VORNEDAL_CONFIG_BIN, "-C bbs");
  EXPECT_EQ(editor.status, 255) << "ran until its input ended";
  EXPECT_TRUE(std::filesystem::exists(empty / "bbs/VORNEDAL.CFG"));
  EXPECT_EQ(editor.left, "bbs ");

  Outcome check = RunIn(elsewhere, VORNEDAL_CHECK_BIN, "-C " + ShellQuote(board.Path()));
  EXPECT_EQ(check.status, 0) << check.out << check.err;
  EXPECT_NE(check.out.find(" in " + board.Path() + "\n"), std::string::npos) << check.out;
}

TEST(CommandLine, AFolderThatCannotBeEnteredEndsWith66) {
  TestDir dir;
  dir.Write("file", "");
  const Program all[] = {kPrograms[0], kPrograms[1], {VORNEDAL_CHECK_BIN, "vornedal-check"}};
  struct Case {
    const char* args;
    const char* why;
  } cases[] = {{"-C nowhere", "nowhere: No such file or directory"},
               {"--directory=file", "file: Not a directory"},
               {"-C ''", ": No such file or directory"}};
  for (const Program& p : all)
    for (const Case& c : cases) {
      Outcome r = RunIn(dir, p.path, c.args);
      EXPECT_EQ(r.status, 66) << p.name << " " << c.args;
      EXPECT_EQ(r.err, std::string(p.name) + ": cannot enter " + c.why + "\n") << c.args;
      EXPECT_EQ(r.out, "") << p.name << " " << c.args;
      EXPECT_EQ(r.left, "file ") << p.name << " " << c.args;
    }
  for (const Program& p : kPrograms) {
    Outcome r = RunIn(dir, p.path, "-C");
    EXPECT_EQ(r.status, 64) << p.name;
    EXPECT_EQ(r.err, std::string(p.name) + ": option -C needs a folder\n");
  }
}

}  // namespace
