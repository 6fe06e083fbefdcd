// How vornedal ends when it cannot start: in a real terminal and headless.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testing/test_board.h"
#include "testing/tmux_session.h"

namespace {

namespace fs = std::filesystem;

TEST(GeneratorExit, MissingSettingsInTerminal) {
  TestDir board;
  TmuxSession tmux(VORNEDAL_BIN, board.Path());
  ASSERT_EQ(tmux.WaitExit(), 1);
  std::string screen;
  for (const std::string& row : tmux.Rows()) screen += row + "\n";
  EXPECT_NE(screen.find("VORNEDAL v1.00 - Error\nError accessing VORNEDAL.CFG\n"), std::string::npos)
      << screen;
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// From cron: silence on a clean run, a line for each input passed over, and
// the reports of a run that fails as they always were.
TEST(GeneratorExit, HeadlessRunTellsOnlyWhatNeedsALook) {
  using Board = std::function<void(TestBoard&)>;
  using Files = std::function<void(const TestDir&)>;
  auto remove = [](std::vector<std::string> names) -> Files {
    return [names](const TestDir& d) {
      for (const std::string& n : names) fs::remove(d / n);
    };
  };
  struct Case {
    const char* name;
    Board change;  // the board's members, before it is written
    Files spoil;   // its files, after
    int status;
    const char* err;
    const char* out;
  } cases[] = {
      {"a clean run", nullptr, nullptr, 0, "", ""},
      {"no avoid list", nullptr, remove({"VORNEDAL.AVD"}), 0, "", ""},
      {"an avoided area", [](TestBoard& b) { b.avoidLines = {"GAMES"}; }, nullptr, 0, "", ""},
      {"no FAREAS.DAT", nullptr, remove({"TG/DATA/FAREAS.DAT"}), 0,
       "vornedal: Error accessing FAREAS.DAT. File list will be blank.\n", ""},
      {"two lists missing", nullptr, remove({"TG/FILES/GAMES.FB", "TG/FILES/UTILS.FB"}), 0,
       "vornedal: Error accessing TG\\FILES\\GAMES.FB - skipping.\n"
       "vornedal: Error accessing TG\\FILES\\UTILS.FB - skipping.\n",
       ""},
      {"no CONFIG.TG", nullptr, remove({"TG/CONFIG.TG"}), 2,
       "\nVORNEDAL v1.00 - Error\nError accessing CONFIG.TG\n", ""},
      {"no HISTORY.DAT", nullptr, remove({"TG/DATA/HISTORY.DAT"}), 3,
       "\nVORNEDAL v1.00 - Error\nError accessing HISTORY.DAT\n", ""},
      {"VORNEDAL.CFG of 50 bytes", nullptr,
       [](const TestDir& d) { fs::resize_file(d / "VORNEDAL.CFG", 50); }, 100, "",
       "Runtime error 100 at LoadSettings VORNEDAL.CFG.\n"},
      {"a list missing, then no bulletin folder",
       [](TestBoard& b) { b.bulletinDir = "TG\\NOPE\\"; }, remove({"TG/FILES/GAMES.FB"}), 3,
       "vornedal: Error accessing TG\\FILES\\GAMES.FB - skipping.\n",
       "Runtime error 003 at WriteBulletin TG\\NOPE\\VORNEDAL.MSG.\n"},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard board;
    if (c.change) c.change(board);
    board.Write(dir);
    if (c.spoil) c.spoil(dir);
    HeadlessRun run = RunHeadless(dir.Path(), VORNEDAL_BIN);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(run.out, c.out) << c.name;
  }
}

TEST(GeneratorExit, ReadOnlySettingsFileCannotBeOpened) {
  SKIP_UNLESS_UNPRIVILEGED_RUN();
  TestDir board;
  board.Write("VORNEDAL.CFG", std::string(103, '\0'));
  chmod(board.Path().c_str(), 0755);
  chmod((board / "VORNEDAL.CFG").c_str(), 0444);
  EXPECT_EQ(RunHeadless(board.Path(), kAsUnprivilegedUser + VORNEDAL_BIN).status, 1);
}

}  // namespace
