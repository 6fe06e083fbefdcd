// The bulletin of a known board, made by the program as built, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_dir.h"
#include "common/version.h"
#include "generator/test_board.h"
#include "tests/sample_board.h"
#include "tests/sample_bulletin.h"
#include "tests/tmux_harness.h"

namespace {

int RunHeadless(const TestDir& dir, const std::string& args = "") {
  std::string out = ShellOutput("cd " + ShellQuote(dir.Path()) + " && setsid " VORNEDAL_BIN " " +
                                args + " </dev/null >out 2>screen; echo $?");
  return std::stoi(out);
}

TEST(BulletinSample, KnownBoardGivesKnownBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(RunHeadless(dir), 0) << dir.Read("out") << dir.Read("screen");
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
}

// Only the first 103 bytes of VORNEDAL.CFG count, and arguments are ignored.
TEST(BulletinSample, LongerSettingsFileAndArgumentsChangeNothing) {
  TestDir dir;
  TestBoard board = KnownBoard();
  board.Write(dir);
  dir.Write("VORNEDAL.CFG", telegard::SettingsFile(board.settings) + std::string(97, '\xFF'));
  ASSERT_EQ(RunHeadless(dir, "X.CFG /? -h"), 0) << dir.Read("out");
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
}

TEST(BulletinSample, UnchangedInputsGiveTheSameBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(RunHeadless(dir), 0);
  std::string first = dir.Read("TG/BULL/VORNEDAL.MSG");
  ASSERT_EQ(RunHeadless(dir), 0);
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), first);
}

}  // namespace
