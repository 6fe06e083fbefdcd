// The bulletin of a known board, made by the program as built, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/version.h"
#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "tests/sample_board.h"
#include "tests/sample_bulletin.h"

namespace {

// The generator's run in dir, with args.
HeadlessRun Generate(const TestDir& dir, const std::string& args = "") {
  return RunHeadless(dir.Path(), VORNEDAL_BIN " " + args);
}

TEST(BulletinSample, KnownBoardGivesKnownBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  HeadlessRun run = Generate(dir);
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
}

// Only the first 103 bytes of VORNEDAL.CFG count, and arguments are ignored.
TEST(BulletinSample, LongerSettingsFileAndArgumentsChangeNothing) {
  TestDir dir;
  TestBoard board = KnownBoard();
  board.Write(dir);
  dir.Write("VORNEDAL.CFG", telegard::SettingsFile(board.settings) + std::string(97, '\xFF'));
  HeadlessRun run = Generate(dir, "X.CFG /? -h");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
}

TEST(BulletinSample, UnchangedInputsGiveTheSameBytes) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(Generate(dir).status, 0);
  std::string first = dir.Read("TG/BULL/VORNEDAL.MSG");
  ASSERT_EQ(Generate(dir).status, 0);
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), first);
}

}  // namespace
