// Names a user of the board writes into its files to turn root's nightly
// run against the machine: a NUL, which the host's calls would take for the
// name's end, and control bytes, which a terminal would obey. Victims are
// copies in the test's own tree, root's alone (mode 0600) when run as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "testing/headless_run.h"
#include "testing/tree_facts.h"
#include "tools/telegard_writer.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr char kBulletin[] = "dos/c/TG/Bull/VORNEDAL.MSG";

struct Board {
  std::string settingsPath = "C:\\TG\\";
  std::string avoidFile = "VORNEDAL.AVD";
  SystemConfig config{"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "Test Board"};
  std::vector<FileAreaRecord> areas{{"UTILS", "C:\\TG\\FILES\\"}};
};

// The board, a drive link C: beside VORNEDAL.CFG, and the victims each
// named by what comes before a NUL: a file to be replaced, a list of files
// and an avoid list that the run must never read.
void MakeBoard(const TestDir& t, const Board& b) {
  BulletinSettings settings;
  settings.setConfigPath(b.settingsPath);
  settings.setOutputFile("VORNEDAL.MSG");
  settings.setAvoidFile(b.avoidFile);
  t.Write("VORNEDAL.CFG", telegard::SettingsFile(settings));
  t.Write("AVOID", telegard::TextLines({"utils"}));
  t.Write("dos/c/TG/CONFIG.TG", telegard::ConfigFile(b.config));
  t.Write("dos/c/TG/Data/HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}));
  t.Write("dos/c/TG/Data/FAREAS.DAT", telegard::FileAreasFile(b.areas));
  t.Write("dos/c/TG/Files/UTILS.FB", telegard::FileListFile({{"PKZIP.EXE", 5}}));
  t.Write("dos/c/TG/VICTIM", "the victim's own bytes\n");
  t.Write("dos/c/TG/SECRET", telegard::FileListFile({{"SECRET.TXT", 999}}));
  fs::create_directories(t / "dos/c/TG/Bull");
  fs::create_directory_symlink("dos/c", t / "C:");
  for (const char* victim : {"AVOID", "dos/c/TG/VICTIM", "dos/c/TG/SECRET"})
    fs::permissions(t / victim, fs::perms::owner_read | fs::perms::owner_write);
}

HeadlessRun RunOn(const TestDir& t, const std::string& program) {
  return RunHeadless(t.Path(), "env NO_COLOR= " + program + " </dev/null");
}

// The tree with the bulletin and its folder left out, which the run may
// replace. The names that changed, when any did.
std::string ChangedBesideTheBulletin(const TestDir& t, std::map<std::string, std::string> before) {
  std::map<std::string, std::string> after = TreeFacts(t.Path());
  for (auto* facts : {&before, &after}) facts->erase("/" + std::string(kBulletin)), facts->erase("/dos/c/TG/Bull");
  std::string changed;
  for (const auto& [name, facts] : after)
    if (before.count(name) == 0 || before[name] != facts) changed += name + " ";
  for (const auto& [name, facts] : before)
    if (after.count(name) == 0) changed += name + " (gone) ";
  return changed;
}

struct NulCase {
  const char* what;
  std::function<void(Board&)> change;
  int status;               // vornedal's, and so the check's
  const char* checkSays;    // the field and the NUL's place, as the check names them
  const char* runSays = "";  // a line of the run's
};

const NulCase kNulCases[] = {
    {"bulletin folder", [](Board& b) { b.config.bulletinDir = "C:\\TG\\VICTIM\0"s; }, 3,
     "the NUL is character 13 of CONFIG.TG's bulletin folder (bulletinDir)",
     "Runtime error 003 at WriteBulletin C:\\TG\\VICTIM<00>VORNEDAL.MSG."},
    {"data folder", [](Board& b) { b.config.dataPath = "C:\\TG\\SECRET\0"s; }, 3,
     "the NUL is character 13 of CONFIG.TG's data folder (dataPath)", "Error accessing HISTORY.DAT"},
    {"list name",
     [](Board& b) { b.areas.push_back({"SECRET\0"s, "C:\\TG\\"}); }, 0,
     "the NUL is character 7 of the list name (listName) in record 2 of C:\\TG\\DATA\\FAREAS.DAT",
     "Error accessing C:\\TG\\SECRET"},
    {"list folder", [](Board& b) { b.areas.push_back({"X", "C:\\TG\\SECRET\0"s}); }, 0,
     "the NUL is character 13 of the list folder (listDir) in record 2 of C:\\TG\\DATA\\FAREAS.DAT"},
    {"CONFIG.TG folder", [](Board& b) { b.settingsPath = "C:\\TG\\VICTIM\0"s; }, 2,
     "the NUL is character 13 of VORNEDAL.CFG's CONFIG.TG folder (configPath)",
     "Error accessing CONFIG.TG"},
    {"avoid list", [](Board& b) { b.avoidFile = "AVOID\0"s; }, 0,
     "the NUL is character 6 of VORNEDAL.CFG's avoid list (avoidFile)"},
};

TEST(HostileNames, ANulNeverCutsAName) {
  for (const NulCase& k : kNulCases) {
    SCOPED_TRACE(k.what);
    TestDir t;
    Board b;
    k.change(b);
    MakeBoard(t, b);
    std::map<std::string, std::string> before = TreeFacts(t.Path());
    HeadlessRun check = RunOn(t, VORNEDAL_CHECK_BIN);
    EXPECT_TRUE(TreeFacts(t.Path()) == before);
    EXPECT_NE(check.out.find(k.checkSays), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("the name holds a NUL, shown as <00>"), std::string::npos);
    EXPECT_EQ(check.out.find('\0'), std::string::npos);

    HeadlessRun run = RunOn(t, VORNEDAL_BIN);
    EXPECT_EQ(run.status, k.status) << run.out << run.err;
    EXPECT_EQ(check.status, run.status) << check.out;
    EXPECT_NE((run.out + run.err).find(k.runSays), std::string::npos) << run.out << run.err;
    EXPECT_EQ((run.out + run.err).find('\0'), std::string::npos);
    EXPECT_EQ(ChangedBesideTheBulletin(t, before), "");
    if (run.status == 0) {
      std::string bulletin = t.Read(kBulletin);
      // The secret list is never read, the avoid list before the NUL never
      // keeps UTILS out.
      EXPECT_EQ(bulletin.find("SECRET"), std::string::npos);
      EXPECT_NE(bulletin.find("PKZIP.EXE"), std::string::npos);
    }
    if (std::string(k.what) == "data folder") {
      HeadlessRun history = RunOn(t, VORNEDAL_HISTORY_BIN " --csv out.csv");
      EXPECT_EQ(history.status, 3) << history.err;
      EXPECT_FALSE(fs::exists(t / "out.csv"));
      EXPECT_EQ(ChangedBesideTheBulletin(t, before), "");
    }
  }
}

// No byte below 32 but the line ends, nor 127, reaches the terminal.
void ExpectNoControls(const std::string& text, const char* stream) {
  for (char ch : text)
    if ((static_cast<unsigned char>(ch) < 32 && ch != '\n') || ch == 127) {
      ADD_FAILURE() << stream << " holds byte " << int(ch) << ":\n" << text;
      return;
    }
}

TEST(HostileNames, EscapesInNamesReachNoTerminalRaw) {
  const std::string title = "\x1b]0;T\a", clip = "\x1b]52;c;aGk=\a", clear = "\x1b[2J";
  TestDir t;
  Board b;
  b.config.boardName = "Board" + clip;
  b.config.dataPath = "C:\\TG\\D" + clear + "\\";
  b.areas = {{"U" + title, "C:\\TG\\FILES\\"}, {"UTILS", "C:\\TG\\F" + title + "\\"}};
  MakeBoard(t, b);
  // The data folder's history cut short, so the runs name it in a
  // Runtime error line.
  t.Write("dos/c/TG/D" + clear + "/HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}).substr(1));
  t.Write("dos/c/TG/D" + clear + "/FAREAS.DAT", telegard::FileAreasFile(b.areas));
  const std::string runtimeError = "Runtime error 100 at LoadHistory C:\\TG\\D<1B>[2J\\HISTORY.DAT.";
  for (const char* program : {VORNEDAL_BIN, VORNEDAL_CHECK_BIN, VORNEDAL_HISTORY_BIN}) {
    SCOPED_TRACE(program);
    HeadlessRun r = RunOn(t, program);
    EXPECT_EQ(r.status, 100);
    ExpectNoControls(r.out, "standard output");
    ExpectNoControls(r.err, "standard error");
    EXPECT_NE((r.out + r.err).find(runtimeError), std::string::npos) << r.out << r.err;
  }

  // Whole, the check names every area, folder and the board, each shown.
  t.Write("dos/c/TG/D" + clear + "/HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}));
  HeadlessRun check = RunOn(t, VORNEDAL_CHECK_BIN);
  ExpectNoControls(check.out, "standard output");
  ExpectNoControls(check.err, "standard error");
  for (const char* shown : {"Board name: Board<1B>]52;c;aGk=<07>", "U<1B>]0;T<07>",
                            "host path: C:/TG/D<1B>[2J/HISTORY.DAT", "C:\\TG\\F<1B>]0;T<07>\\UTILS.FB"})
    EXPECT_NE(check.out.find(shown), std::string::npos) << shown << "\n" << check.out;
  // A run without a terminal says it passes the missing lists over.
  HeadlessRun run = RunOn(t, VORNEDAL_BIN);
  EXPECT_EQ(run.status, check.status);
  ExpectNoControls(run.out, "standard output");
  ExpectNoControls(run.err, "standard error");
}

TEST(HostileNames, AnOptionsEchoShowsItsControlBytes) {
  TestDir t;
  for (const char* program : {VORNEDAL_BIN, VORNEDAL_CHECK_BIN, VORNEDAL_HISTORY_BIN,
                              VORNEDAL_VIEW_BIN, VORNEDAL_CONFIG_BIN}) {
    SCOPED_TRACE(program);
    HeadlessRun r = RunOn(t, std::string(program) + " \"$(printf '%s\\033]0;T\\007' --x)\"");
    EXPECT_NE(r.status, 0);
    ExpectNoControls(r.err, "standard error");
    EXPECT_NE(r.err.find("--x<1B>]0;T<07>"), std::string::npos) << r.err;
    // A folder that cannot be entered, named in its line (the viewer
    // takes no board folder).
    if (std::string(program) == VORNEDAL_VIEW_BIN) continue;
    r = RunOn(t, std::string(program) + " -C \"$(printf 'no\\033[2J')\"");
    EXPECT_EQ(r.status, 66);
    ExpectNoControls(r.err, "standard error");
    EXPECT_NE(r.err.find("cannot enter no<1B>[2J"), std::string::npos) << r.err;
  }
}

}  // namespace
