// vornedal-check's command line, and its colours: on a terminal only, never
// with NO_COLOR set, never in a pipe. What the run and the check tell of
// avoid entries that match no area.
#include <gtest/gtest.h>

#include "testing/tmux_session.h"
#include "tools/telegard_writer.h"

namespace {

std::string Check(const std::string& args) {
  return ShellOutput("cd /tmp && " VORNEDAL_CHECK_BIN " " + args +
                     " 2>&1 </dev/null; echo \"status $?\"");
}

TEST(CheckCommand, HelpVersionAndWhatItDoesNotUnderstand) {
  TestDir board;
  struct Case {
    std::string args;
    std::string output;  // its start
  } cases[] = {
      {"--help", "usage: vornedal-check [-C DIR] [DIR]\n"},
      {"--version", "vornedal-check 1.00\nstatus 0\n"},
      {"-x", "vornedal-check: unknown option -x\nusage: vornedal-check [-C DIR] [DIR]\nstatus 64\n"},
      {"a b", "vornedal-check: more than one folder\nusage: vornedal-check [-C DIR] [DIR]\nstatus 64\n"},
      {"--help --version", "usage: vornedal-check [-C DIR] [DIR]\n"},
      {"a -x --version", "vornedal-check 1.00\nstatus 0\n"},
      {board.Path() + "/none", "vornedal-check: cannot enter " + board.Path() +
                                   "/none: No such file or directory\nstatus 66\n"},
      {ShellQuote(board.Path()), "vornedal-check 1.00 in " + board.Path() + "\n"},
  };
  for (const Case& k : cases) {
    std::string out = Check(k.args);
    EXPECT_EQ(out.substr(0, k.output.size()), k.output) << k.args;
  }
  EXPECT_NE(Check("--help").find("\nstatus 0\n"), std::string::npos);
  // A folder given runs where it names, as vornedal started there would.
  EXPECT_NE(Check(ShellQuote(board.Path())).find("\nstatus 1\n"), std::string::npos);
}

TEST(CheckCommand, ColoursOnATerminalUnlessNoColorIsSet) {
  TestDir board;
  board.Write("VORNEDAL.CFG", telegard::SettingsFile(board.Path() + "/TG/"));
  struct Case {
    std::string env;
    bool colour;
  } cases[] = {{"", true}, {"NO_COLOR=1 ", false}, {"NO_COLOR= ", false}};
  for (const Case& k : cases) {
    TmuxSession tmux(k.env + VORNEDAL_CHECK_BIN, board.Path());
    ASSERT_EQ(tmux.WaitExit(), 2) << k.env;
    std::string screen = tmux.ScreenWithColors();
    EXPECT_NE(screen.find("Exit status 2: CONFIG.TG cannot be opened"), std::string::npos)
        << screen;
    EXPECT_EQ(screen.find("\x1b[") != std::string::npos, k.colour) << k.env << screen;
  }
}

}  // namespace

namespace {

// A board of five areas, each list in place.
void WriteAreasBoard(const TestDir& t) {
  t.Write("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
  t.Write("TG/CONFIG.TG", telegard::ConfigFile({"TG\\", "TG\\", "Board"}));
  t.Write("TG/HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}));
  std::vector<FileAreaRecord> areas = {{"ADULT", "TG\\"},
                                       {"GAMES", "TG\\"},
                                       {"utils", "TG\\"},
                                       {"WAREZFILES", "TG\\"},
                                       {"SYSOP", "TG\\"}};
  t.Write("TG/FAREAS.DAT", telegard::FileAreasFile(areas));
  for (const auto& a : areas)
    t.Write("TG/" + a.listName + ".FB", telegard::FileListFile({{"A.ZIP", 1}}));
}

// An avoid list written the way the screen shows the names: a headless run
// tells cron of each entry that avoided nothing, and the check gives the line
// meant, or says that none can work.
TEST(CheckCommand, AvoidEntriesThatMatchNoAreaAreToldByTheRunAndMendedByTheCheck) {
  TestDir t;
  WriteAreasBoard(t);
  t.Write("VORNEDAL.AVD", telegard::TextLines({"; left out", "ADULT.FB", "GAMES ", "utils",
                                               "WAREZFILES", "sysop", "NEWS"}));
  HeadlessRun run = RunHeadless(t.Path(), VORNEDAL_BIN);
  auto notice = [](const std::string& entry) {
    return "vornedal: avoid list entry \"" + entry +
           "\" matches no area (vornedal-check tells why)\n";
  };
  EXPECT_EQ(run.err, notice("ADULT.FB") + notice("GAMES ") + notice("UTILS") + notice("WAREZFIL") +
                         notice("NEWS"));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");

  std::string check = Check(ShellQuote(t.Path()));
  for (const char* says : {
           "entry 1 \"ADULT.FB\" most likely means ADULT: write the line ADULT\n",
           "entry 2 \"GAMES \" most likely means GAMES: write the line GAMES\n",
           "entry 3 \"UTILS\" most likely means the area utils: its list name has lower-case "
           "letters and entries are read in upper case: no line can avoid it\n",
           "entry 4 \"WAREZFIL\" most likely means the area WAREZFILES: its list name has 10 "
           "characters and an entry keeps 8: no line can avoid it\n",
           "entry 6 \"NEWS\": no area's list name is near it\n",
           "a run without a terminal tells \"vornedal: avoid list entry \"NEWS\" matches no area",
       })
    EXPECT_NE(check.find(says), std::string::npos) << says << "\n" << check;
  EXPECT_EQ(check.find("entry 5 \"SYSOP\" most"), std::string::npos) << "SYSOP is avoided\n"
                                                                     << check;
}

// In a terminal the entries that avoid nothing change nothing on the
// screen: it is the screen of a run with an empty avoid list.
TEST(CheckCommand, AvoidEntriesThatMatchNoAreaLeaveATerminalsScreenAsItWas) {
  std::string screens[2];
  const std::string lists[2] = {"", telegard::TextLines({"ADULT.FB", "GAMES "})};
  for (int i = 0; i < 2; ++i) {
    TestDir t;
    WriteAreasBoard(t);
    t.Write("VORNEDAL.AVD", lists[i]);
    TmuxSession tmux(VORNEDAL_BIN, t.Path());
    ASSERT_EQ(tmux.WaitExit(), 0) << i;
    screens[i] = tmux.ScreenWithColors();
  }
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_NE(screens[1].find("Done!"), std::string::npos) << screens[1];
  EXPECT_EQ(screens[1].find("matches no area"), std::string::npos) << screens[1];
}

}  // namespace
