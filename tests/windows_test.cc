// The Windows programs under Wine, beside the Linux ones: the same bulletin
// bytes and exit statuses, the same screens as the in-memory console.
// tools/test-windows.sh runs these on the programs of the release zip, with
// VORNEDAL_WINDOWS_PROGRAMS (the folder of the .exe files) and VORNEDAL_WINE
// (the Wine loader) set; elsewhere they skip.
//
// What Wine does otherwise than Windows, and the code or these tests allow
// for: its console starts with an empty buffer, not the shell's text (the
// console takes such cells in the console's colours and a clear draws the
// whole window); Escape arrives without its character 27 (taken by its key
// code); Ctrl-C may reach the handler or come as the key 3 (both are the
// break key); a read-only file opens for root, so that case runs as an
// unprivileged user with a Wine prefix of its own; closing the terminal
// under Wine sends no close event, so that way out is not tested here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/program.h"
#include "common/real_disk-win32.h"
#include "common/settings.h"
#include "editor/editor_run.h"
#include "generator/generator_run.h"
#include "testing/headless_run.h"
#include "testing/test_board.h"
#include "testing/tmux_session.h"
#include "tests/sample_board.h"
#include "tests/sample_bulletin.h"

namespace {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  bool operator==(const RunResult&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RunResult& r) {
  return os << "status " << r.status << ", output '" << r.out << "'";
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("VORNEDAL_WINDOWS_PROGRAMS");
    const char* wine = std::getenv("VORNEDAL_WINE");
    if (!build || !wine || !*build || !*wine)
      GTEST_SKIP() << "no Windows build to run (tools/test-windows.sh runs these)";
    programDir = build;
    wineLoader = wine;
  }

  // A shell command that runs program (e.g. "vornedal.exe") under Wine; with
  // a home, its copy there, in a Wine prefix of its own.
  // Wine takes the console's character set from the locale: without a UTF-8
  // one (a fresh root shell has none) the PC's characters come out wrong.
  std::string Exe(const std::string& program, const std::string& home = "") const {
    std::string env = "WINEDEBUG=-all LANG=C.UTF-8";
    if (!home.empty()) env += " HOME=" + ShellQuote(home) + " WINEPREFIX=" + ShellQuote(home + "/wine");
    const std::string& dir = home.empty() ? programDir : home;
    return "env -u DISPLAY " + env + " " + ShellQuote(wineLoader) + " " + ShellQuote(dir + "/" + program);
  }

  // Runs command in dir without a terminal or input; the screen is left out.
  // A run that failed without a word from the program (nothing on either
  // stream, or only Wine's own "wine..." lines) is Wine failing to start it,
  // as happens now and then on a loaded machine: it is run again, twice at
  // most. Every failure of the programs themselves says something.
  static RunResult Run(const TestDir& dir, const std::string& command,
                       const std::optional<std::string>& in = std::nullopt) {
    auto wineAlone = [](const HeadlessRun& run) {
      if (!run.out.empty()) return false;
      std::istringstream err(run.err);
      for (std::string line; std::getline(err, line);)
        if (!line.starts_with("wine")) return false;
      return true;
    };
    HeadlessRun run;
    for (int attempt = 0; attempt < 3; ++attempt) {
      run = RunHeadless(dir.Path(), command, in);
      if (run.status == 0 || !wineAlone(run)) break;
      std::fprintf(stderr, "windows_test: status %d and no word from the program, run again: %s\n%s",
                   run.status, command.c_str(), run.err.c_str());
    }
    return {run.status, run.out};
  }
  RunResult Generator(const TestDir& dir) const { return Run(dir, Exe("vornedal.exe")); }


  // The files under dir, relative and sorted.
  static std::vector<std::string> Files(const TestDir& dir) {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path()))
      files.push_back(std::filesystem::relative(e.path(), dir.Path()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }

  std::string programDir, wineLoader;
};

TEST_F(Windows, SampleBoardGivesTheSampleBulletinAndReplacesItCleanly) {
  TestDir dir;
  KnownBoard().Write(dir);
  ASSERT_EQ(Generator(dir), RunResult{0});
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
  // Again over the old bulletin: the same bytes, and no temporary file beside it.
  std::vector<std::string> before = Files(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", "old");
  ASSERT_EQ(Generator(dir), RunResult{0});
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), Cp437File(kSampleBulletin));
  EXPECT_EQ(Files(dir), before);
}

// The board as DOSBox sees it, on drive C: through the "drive-C" folder
// beside VORNEDAL.CFG (a link here); Linux reads it through its "C:" link.
TEST_F(Windows, DriveLetterThroughTheDriveFolder) {
  TestDir dir;
  TestBoard board = KnownBoard();
  board.settings.setConfigPath("C:\\TG\\");
  board.dataPath = "C:\\TG\\DATA\\";
  board.bulletinDir = "C:\\TG\\BULL\\";
  for (auto& area : board.areas) area.listDir = "C:\\" + area.listDir;
  board.Write(dir);
  // Without the folder, C: is the host's own drive, which has no board.
  EXPECT_EQ(Generator(dir).status, 2);
  std::filesystem::create_directory_symlink(".", dir / "drive-C");
  ASSERT_EQ(Generator(dir), RunResult{0});
  std::string windows = dir.Read("TG/BULL/VORNEDAL.MSG");
  std::filesystem::remove(dir / "drive-C");
  std::filesystem::create_directory_symlink(".", dir / "C:");
  ASSERT_EQ(Run(dir, VORNEDAL_BIN), RunResult{0});
  EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), windows);
  EXPECT_EQ(windows, Cp437File(kSampleBulletin));
}

// The README's first Windows example, as written: a board folder beside
// DOSBox's C: folder, its drive-C link, VORNEDAL.CFG made by the editor
// with its defaults (Q saves), then the check and the run.
TEST_F(Windows, TheReadmeExampleWorksAsWritten) {
  TestDir dir;
  std::string demo = dir / "demo";
  ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(demo) + "; echo $?"), "0\n");
  std::filesystem::create_directories(dir / "dosbox");
  std::filesystem::rename(demo + "/C:", dir / "dosbox/c");
  std::filesystem::create_directories(dir / "bbs");
  std::filesystem::create_directory_symlink("../dosbox/c", dir / "bbs/drive-C");
  std::string bbs = dir / "bbs";
  std::string steps = "cd " + ShellQuote(bbs) + " && echo q | " + Exe("vornedal-config.exe") +
                      " >/dev/null 2>&1; echo $?; " + Exe("vornedal-check.exe") +
                      " >/dev/null 2>&1; echo $?; " + Exe("vornedal.exe") + " </dev/null 2>/dev/null; echo $?";
  EXPECT_EQ(ShellOutput(steps), "0\n0\n0\n");
  BulletinSettings defaults;
  SetDefaults(defaults);
  EXPECT_EQ(dir.Read("bbs/VORNEDAL.CFG"),
            std::string(reinterpret_cast<const char*>(defaults.bytes.data()), kSettingsSize));
  EXPECT_NE(dir.Read("dosbox/c/TELEGARD/BULLETIN/VORNEDAL.MSG").find("VORNEDAL v"), std::string::npos);
}

// A drive entry that is there but leads nowhere is a missing path, as on
// Linux, never the PC's own drive; vornedal-check says what it is.
TEST_F(Windows, BrokenDriveFolderIsAMissingPath) {
  struct Case {
    const char* what;
    void (*make)(const std::string& entry);
    const char* checkSays;
  } cases[] = {
      {"a link to nowhere", [](const std::string& e) { std::filesystem::create_directory_symlink("gone", e); },
       "C: is drive-C beside VORNEDAL.CFG, a link or junction to "},
      {"a file", [](const std::string& e) { std::ofstream(e) << "x"; },
       "C: is drive-C beside VORNEDAL.CFG, a file, not a folder"},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard board = KnownBoard();
    board.settings.setConfigPath("C:\\TG\\");
    board.dataPath = "C:\\TG\\DATA\\";
    board.bulletinDir = "C:\\TG\\BULL\\";
    board.Write(dir);
    dir.Write("TG/BULL/VORNEDAL.MSG", "old bulletin");
    c.make(dir / "C:");
    RunResult onLinux = Run(dir, VORNEDAL_BIN);
    std::filesystem::remove(dir / "C:");
    c.make(dir / "drive-C");
    std::vector<std::string> before = Files(dir);
    EXPECT_EQ(onLinux.status, 2) << c.what;
    EXPECT_EQ(Generator(dir), onLinux) << c.what;
    RunResult check = Run(dir, Exe("vornedal-check.exe"));
    EXPECT_EQ(check.status, 2) << c.what;
    EXPECT_NE(check.out.find(c.checkSays), std::string::npos) << c.what << "\n" << check.out;
    EXPECT_EQ(check.out.find("own drive"), std::string::npos) << c.what << "\n" << check.out;
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), "old bulletin") << c.what;
    EXPECT_EQ(Files(dir), before) << c.what;
  }
}

// Missing, cut-short and failing inputs, a bulletin that cannot be made or
// whose disk fills: the status and the "Runtime error" line of the Linux
// build, and an old bulletin left as it was.
TEST_F(Windows, FailuresEndAsOnLinux) {
  struct Case {
    const char* what;
    int status;
    void (*spoil)(const TestDir&);
    std::string faults = "";  // the fault shim's settings (tests/fault_shim.cc)
    int wineStatus = -1;      // where Wine gives another DOS code than Linux
  } cases[] = {
      {"no VORNEDAL.CFG", 1, [](const TestDir& d) { std::filesystem::remove(d / "VORNEDAL.CFG"); }},
      {"no CONFIG.TG", 2, [](const TestDir& d) { std::filesystem::remove(d / "TG/CONFIG.TG"); }},
      {"no HISTORY.DAT", 3, [](const TestDir& d) { std::filesystem::remove(d / "TG/DATA/HISTORY.DAT"); }},
      {"VORNEDAL.CFG cut short", 100, [](const TestDir& d) { d.Write("VORNEDAL.CFG", std::string(50, '\0')); }},
      {"CONFIG.TG cut short", 100, [](const TestDir& d) { d.Write("TG/CONFIG.TG", d.Read("TG/CONFIG.TG").substr(0, 200)); }},
      {"HISTORY.DAT with half a record", 100,
       [](const TestDir& d) { d.Write("TG/DATA/HISTORY.DAT", d.Read("TG/DATA/HISTORY.DAT") + "1234567"); }},
      {"no FAREAS.DAT", 0, [](const TestDir& d) { std::filesystem::remove(d / "TG/DATA/FAREAS.DAT"); }},
      {"no avoid list", 0, [](const TestDir& d) { std::filesystem::remove(d / "VORNEDAL.AVD"); }},
      {"no bulletin directory", 3, [](const TestDir& d) { std::filesystem::remove_all(d / "TG/BULL"); }},
      {"the bulletin is a directory", 5,
       [](const TestDir& d) {
         std::filesystem::remove(d / "TG/BULL/VORNEDAL.MSG");
         std::filesystem::create_directories(d / "TG/BULL/VORNEDAL.MSG");
       }},
      // Wine writes and reads through the C library, so the shim reaches it.
      {"the disk fills during the bulletin", 101, [](const TestDir&) {},
       "VORNEDAL_FAIL_WRITE_NAME=/TG/BULL/ VORNEDAL_FAIL_WRITE_AFTER=500"},
      {"the disk is full", 101, [](const TestDir&) {},
       "VORNEDAL_FAIL_WRITE_NAME=/TG/BULL/ VORNEDAL_FAIL_WRITE_AFTER=0"},
      // Wine turns the host's EIO into "not ready" (152), Linux into 162.
      {"a read error in HISTORY.DAT", 162, [](const TestDir&) {},
       "VORNEDAL_FAIL_READ_NAME=HISTORY.DAT VORNEDAL_FAIL_READ_AFTER=100", kDriveNotReady},
      {"a read error in a list", 162, [](const TestDir&) {},
       "VORNEDAL_FAIL_READ_NAME=GAMES.FB VORNEDAL_FAIL_READ_AFTER=10", kDriveNotReady},
  };
  for (const Case& c : cases) {
    RunResult onLinux, onWindows;
    std::string linuxBulletin, windowsBulletin;
    for (int side = 0; side < 2; ++side) {
      TestDir dir;
      KnownBoard().Write(dir);
      dir.Write("TG/BULL/VORNEDAL.MSG", "old bulletin");
      c.spoil(dir);
      std::string env = c.faults.empty()
                            ? ""
                            : "env LD_PRELOAD=" VORNEDAL_FAULT_SHIM " " + c.faults + " ";
      (side ? onWindows : onLinux) =
          Run(dir, env + (side ? Exe("vornedal.exe") : std::string(VORNEDAL_BIN)));
      bool file = std::filesystem::is_regular_file(dir / "TG/BULL/VORNEDAL.MSG");
      (side ? windowsBulletin : linuxBulletin) = file ? dir.Read("TG/BULL/VORNEDAL.MSG") : "";
    }
    EXPECT_EQ(onLinux.status, c.status) << c.what;
    if (c.wineStatus >= 0) {
      EXPECT_EQ(onWindows.status, c.wineStatus) << c.what;
      if (onWindows.out.size() > 17) onWindows.out.replace(14, 3, std::to_string(c.status));
      onWindows.status = c.status;
    }
    EXPECT_EQ(onWindows, onLinux) << c.what;
    EXPECT_EQ(windowsBulletin, linuxBulletin) << c.what;
  }
}

// vornedal-check.exe ends with the status vornedal.exe ends with on the same
// tree, and the Linux programs with, and leaves every file as it was; on a
// board on drive C: it tells which folder C: is.
TEST_F(Windows, CheckEndsAsTheRunWouldAndWritesNothing) {
  struct Case {
    const char* what;
    void (*spoil)(const TestDir&);
    bool onDriveC = false;  // the board's names on C:, with or without the drive-C folder
    const char* mapping = "";
  } cases[] = {
      {"a clean board", [](const TestDir&) {}},
      {"no HISTORY.DAT", [](const TestDir& d) { std::filesystem::remove(d / "TG/DATA/HISTORY.DAT"); }},
      {"FAREAS.DAT cut short",
       [](const TestDir& d) { d.Write("TG/DATA/FAREAS.DAT", d.Read("TG/DATA/FAREAS.DAT") + "12345"); }},
      {"no old bulletin", [](const TestDir& d) { std::filesystem::remove(d / "TG/BULL/VORNEDAL.MSG"); }},
      {"no drive-C folder", [](const TestDir&) {}, true, "C: is this PC's own drive: there is no folder drive-C"},
      {"the drive-C folder", [](const TestDir& d) { std::filesystem::create_directory_symlink(".", d / "drive-C"); },
       true, "C: is the folder drive-C beside VORNEDAL.CFG: "},
  };
  // Every file under dir with its bytes.
  auto tree = [](const TestDir& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
      std::string name = std::filesystem::relative(e.path(), dir.Path()).generic_string();
      files.emplace_back(name, e.is_regular_file() ? dir.Read(name) : "(folder)");
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard board = KnownBoard();
    if (c.onDriveC) {
      board.settings.setConfigPath("C:\\TG\\");
      board.dataPath = "C:\\TG\\DATA\\";
      board.bulletinDir = "C:\\TG\\BULL\\";
      for (auto& area : board.areas) area.listDir = "C:\\" + area.listDir;
    }
    board.Write(dir);
    dir.Write("TG/BULL/VORNEDAL.MSG", "old bulletin");
    c.spoil(dir);
    auto before = tree(dir);
    RunResult check = Run(dir, Exe("vornedal-check.exe"));
    EXPECT_EQ(tree(dir), before) << c.what;
    EXPECT_NE(check.out.find("Exit status " + std::to_string(check.status) + ": "), std::string::npos)
        << c.what << "\n" << check.out;
    EXPECT_NE(check.out.find(c.mapping), std::string::npos) << c.what << "\n" << check.out;
    if (!c.onDriveC) {
      EXPECT_EQ(check.status, Run(dir, VORNEDAL_CHECK_BIN).status) << c.what;
    }
    EXPECT_EQ(check.status, Generator(dir).status) << c.what << "\n" << check.out;
  }
}

// A read-only file cannot be opened for reading and writing. Wine lets root
// write it, so both builds run as an unprivileged user.
TEST_F(Windows, ReadOnlySettingsFileCannotBeOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  TestDir dir, home;
  KnownBoard().Write(dir);
  // The programs may lie where that user cannot read (a clone in /root):
  // it runs a copy in its own home.
  std::filesystem::copy_file(programDir + "/vornedal.exe", home / "vornedal.exe");
  ShellOutput("chmod -R a+rwX " + ShellQuote(dir.Path()) + "; chmod a-w " +
              ShellQuote(dir / "VORNEDAL.CFG") + "; chown -R 65534:65534 " + ShellQuote(home.Path()));
  RunResult onWindows = Run(dir, kAsUnprivilegedUser + Exe("vornedal.exe", home.Path()));
  EXPECT_EQ(onWindows, RunResult{1});
  EXPECT_EQ(onWindows, Run(dir, kAsUnprivilegedUser + VORNEDAL_BIN));
}

// A DOS device name in a path must never reach the device: the bulletin
// named CON is not written to the console, an avoid list named NUL or AUX is
// one that cannot be opened, a CONFIG.TG in a directory named NUL is missing.
TEST_F(Windows, DeviceNamesAreRefused) {
  struct Case {
    const char* outputFile;
    const char* avoidFile;
    const char* configPath;
    int status;
  } cases[] = {
      {"CON", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"nul.msg", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"COM1", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"Lpt9.txt", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"PRN ", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"CONOUT$", "VORNEDAL.AVD", "TG\\", kAccessDenied},
      {"VORNEDAL.MSG", "AUX", "TG\\", 0},
      {"VORNEDAL.MSG", "NUL", "TG\\", 0},
      {"VORNEDAL.MSG", "VORNEDAL.AVD", "NUL\\", 2},
      {"VORNEDAL.MSG", "VORNEDAL.AVD", "\\\\.\\NUL\\", 2},
  };
  for (const Case& c : cases) {
    TestDir dir;
    TestBoard board = KnownBoard();
    board.settings.setOutputFile(c.outputFile);
    board.settings.setAvoidFile(c.avoidFile);
    board.settings.setConfigPath(c.configPath);
    board.Write(dir);
    std::vector<std::string> before = Files(dir);
    RunResult r = Generator(dir);
    EXPECT_EQ(r.status, c.status) << c.outputFile << " " << c.avoidFile << " " << c.configPath;
    if (c.status == kAccessDenied) {
      EXPECT_EQ(r.out.substr(0, 18), "Runtime error 005 ") << c.outputFile;
    }
    if (c.status == 0) {
      EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG").substr(0, 6), "\r\n    ");
    } else {
      EXPECT_EQ(Files(dir), before) << c.outputFile;
    }
  }
}

// A caller's program reading the bulletin through the nightly run
// (tools/hold_file.exe, from VORNEDAL_WINDOWS_TOOLS): a short hold that
// shares reading and writing only delays the replace; one longer than the
// wait has the new bulletin written in place, said on standard error (and
// a copy that fails part way says so, with its status); one that shares
// nothing is refused with status 5. vornedal-check says which beforehand.
// The bulletin is then the new one or the old one, but for the failed copy,
// and no temporary file is left.
TEST_F(Windows, BulletinHeldByAReaderIsStillDelivered) {
  const char* tools = std::getenv("VORNEDAL_WINDOWS_TOOLS");
  if (!tools || !*tools) GTEST_SKIP() << "no hold_file.exe (tools/test-windows.sh gives it)";
  struct Case {
    const char* sharing;
    int holdSeconds;
    int status;
    const char* checkSays;
    const char* runSays;
    const char* faults = "";  // the fault shim's settings (tests/fault_shim.cc)
  } cases[] = {
      {"rw", 3, 0, "held by another program: the run will wait up to 30 s, then write in place", ""},
      {"rw", kHeldFileWaitSeconds + 5, 0,
       "held by another program: the run will wait up to 30 s, then write in place",
       "vornedal: TG\\BULL\\VORNEDAL.MSG is still held open by another program after 30 s: "
       "writing the new file into it in place\n"},
      {"none", 3, kAccessDenied, "another program holds the old bulletin open", ""},
      {"rw", kHeldFileWaitSeconds + 5, kDiskWriteError,
       "held by another program: the run will wait up to 30 s, then write in place",
       "vornedal: writing TG\\BULL\\VORNEDAL.MSG in place failed part way: it may hold part of "
       "the old file and part of the new one\n",
       "VORNEDAL_FAIL_WRITE_NAME=VORNEDAL.MSG VORNEDAL_FAIL_WRITE_AFTER=500"},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.sharing) + " for " + std::to_string(c.holdSeconds) + " s";
    TestDir dir;
    KnownBoard().Write(dir);
    dir.Write("TG/BULL/VORNEDAL.MSG", "old bulletin");
    std::vector<std::string> before = Files(dir);
    std::string holder = "cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY WINEDEBUG=-all LANG=C.UTF-8 " +
                         ShellQuote(wineLoader) + " " + ShellQuote(std::string(tools) + "/hold_file.exe") +
                         " 'TG\\BULL\\VORNEDAL.MSG' " + c.sharing + " " +
                         std::to_string(c.holdSeconds * 1000);
    ShellOutput("(" + holder + " >.held 2>&1; echo done >>.held) >/dev/null 2>&1 &");
    for (int i = 0; i < 200 && dir.Read(".held").find("held") == std::string::npos; ++i) usleep(50000);
    ASSERT_EQ(dir.Read(".held").substr(0, 4), "held") << what;
    RunResult check = Run(dir, Exe("vornedal-check.exe"));
    // A disk that fails on cue is past what the check can foresee.
    EXPECT_EQ(check.status, *c.faults ? 0 : c.status) << what << "\n" << check.out;
    EXPECT_NE(check.out.find(c.checkSays), std::string::npos) << what << "\n" << check.out;
    std::string faults = *c.faults ? "env LD_PRELOAD=" VORNEDAL_FAULT_SHIM " " + std::string(c.faults) + " " : "";
    HeadlessRun run = RunHeadless(dir.Path(), faults + Exe("vornedal.exe"));
    EXPECT_EQ(run.status, c.status) << what;
    // The board's missing list has its own line there.
    const std::string& said = run.err;
    EXPECT_EQ(said.find("in place") != std::string::npos, *c.runSays != 0) << what << "\n" << said;
    EXPECT_NE(said.find(c.runSays), std::string::npos) << what << "\n" << said;
    if (!*c.faults) {
      EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), c.status ? "old bulletin" : Cp437File(kSampleBulletin))
          << what;
    }
    for (int i = 0; i < 1000 && dir.Read(".held").find("done") == std::string::npos; ++i) usleep(50000);
    std::filesystem::remove(dir / ".held");
    EXPECT_EQ(Files(dir), before) << what;
  }
}

// vornedal-history.exe on a board, straight and through its drive-C
// folder: every output (the caller's bulletin, the page, one chart, CSV and
// JSON) the bytes of the Linux build, the same to standard output, and
// nothing else written.
TEST_F(Windows, HistoryOutputsAreTheLinuxBytes) {
  for (bool onDriveC : {false, true}) {
    TestDir dir;
    TestBoard board = KnownBoard();
    // Out of order, repeated, undated, a four-digit year.
    board.history.insert(board.history.begin(), {{.date = "08/01/96", .calls = 4},
                                                 {.date = "x", .calls = 9},
                                                 {.date = "12/31/1995", .calls = 7}});
    if (onDriveC) {
      board.settings.setConfigPath("C:\\TG\\");
      board.dataPath = "C:\\TG\\DATA\\";
      board.bulletinDir = "C:\\TG\\BULL\\";
    }
    board.Write(dir);
    if (onDriveC) std::filesystem::create_directory_symlink(".", dir / "drive-C");
    if (onDriveC) std::filesystem::create_directory_symlink(".", dir / "C:");
    std::vector<std::string> before = Files(dir);
    auto outputs = [](const std::string& side) {
      return " --bulletin " + side + ".MSG --html " + side + ".HTM --svg calls-by-day=" + side +
             ".SVG --csv " + side + ".CSV --json " + side + ".JSN";
    };
    const std::string fixed = "env SOURCE_DATE_EPOCH=838857600 ";
    const std::string wineHistory = fixed + Exe("vornedal-history.exe");
    const std::string linuxHistory = fixed + VORNEDAL_HISTORY_BIN;
    EXPECT_EQ(Run(dir, wineHistory + outputs("W")), RunResult{0}) << onDriveC;
    EXPECT_EQ(Run(dir, linuxHistory + outputs("L")), RunResult{0}) << onDriveC;
    for (const char* ext : {".MSG", ".HTM", ".SVG", ".CSV", ".JSN"}) {
      std::string onLinux = dir.Read(std::string("L") + ext);
      EXPECT_FALSE(onLinux.empty()) << ext;
      EXPECT_EQ(dir.Read(std::string("W") + ext), onLinux) << ext << " " << onDriveC;
    }
    EXPECT_NE(dir.Read("L.CSV").find("\r\n2,12/31/1995,1995-12-31,7,"), std::string::npos);
    for (const char* args : {" --csv -", " --json -", ""})
      EXPECT_EQ(Run(dir, wineHistory + args), Run(dir, linuxHistory + args)) << args;
    std::vector<std::string> after = Files(dir);
    std::erase_if(after, [](const std::string& f) { return f.size() == 5 && f[1] == '.'; });
    EXPECT_EQ(after, before) << onDriveC;  // nothing else written, no temporary file
  }
}

// Standard input and output carry bytes: CR LF, byte 26 and CP437 stay as
// they are, as on Linux.
TEST_F(Windows, ViewerOutputIsTheLinuxBytes) {
  TestDir dir;
  dir.Write("B.MSG", Cp437File(kSampleBulletin) + "|12tail\x1a" "after\n\r\n");
  for (const char* args : {"--ansi B.MSG", "--html B.MSG", "B.MSG", "--ansi - <B.MSG"}) {
    std::string onWindows = ShellOutput("cd " + ShellQuote(dir.Path()) + " && " +
                                  Exe("vornedal-view.exe") + " " + args);
    std::string onLinux = ShellOutput("cd " + ShellQuote(dir.Path()) + " && " VORNEDAL_VIEW_BIN " " + args);
    EXPECT_FALSE(onWindows.empty()) << args;
    EXPECT_EQ(onWindows, onLinux) << args;
  }
  // The SAUCE date is the file's own day, outside the 32-bit time range too.
  for (const char* when : {"1965-03-04 12:00 UTC", "2150-07-08 12:00 UTC", "2106-02-08 12:00 UTC"}) {
    ShellOutput("touch -d " + ShellQuote(when) + " " + ShellQuote(dir / "B.MSG"));
    std::string onWindows = ShellOutput("cd " + ShellQuote(dir.Path()) + " && TZ=UTC " +
                                        Exe("vornedal-view.exe") + " --ansi B.MSG");
    std::string onLinux = ShellOutput("cd " + ShellQuote(dir.Path()) + " && TZ=UTC " VORNEDAL_VIEW_BIN " --ansi B.MSG");
    std::string day = std::string(when, 4) + std::string(when + 5, 2) + std::string(when + 8, 2);
    EXPECT_NE(onLinux.find(day), std::string::npos) << when;
    EXPECT_EQ(onWindows, onLinux) << when;
  }
}

// In a console, the viewer's glyphs and colours are those of the Linux
// viewer in the same terminal, and vornedal-check shows colours, not
// escapes. (Wine's console takes the escape mode but shows escapes as text,
// so there the programs draw with the console's attributes.)
TEST_F(Windows, ViewerAndCheckDrawInAConsole) {
  TestDir dir;
  KnownBoard().Write(dir);
  dir.Write("B.MSG", Cp437File(kSampleBulletin));
  auto screen = [&](const std::string& command) {
    TmuxSession tmux(command, dir.Path(), 80, 40);
    EXPECT_EQ(tmux.WaitExit(20000), 0) << command;
    return tmux.Cells();
  };
  auto onLinux = screen(std::string(VORNEDAL_VIEW_BIN) + " B.MSG");
  auto onWindows = screen(Exe("vornedal-view.exe") + " B.MSG");
  int lines = 0;
  for (char c : Cp437File(kSampleBulletin)) lines += c == '\n';
  std::ostringstream differ;
  for (int r = 0; r < lines; ++r)
    for (int c = 0; c < 80; ++c) {
      const ScreenCell &want = onLinux[r][c], &got = onWindows[r][c];
      bool blank = want.glyph == " ";
      if (got.glyph != want.glyph || (!blank && (got.fg != want.fg || got.bg != want.bg)))
        differ << r + 1 << "," << c + 1 << ": Linux '" << want.glyph << "' " << want.fg << "/"
               << want.bg << ", Windows '" << got.glyph << "' " << got.fg << "/" << got.bg << "\n";
    }
  EXPECT_EQ(differ.str(), "");

  TmuxSession tmux(Exe("vornedal-check.exe"), dir.Path(), 120, 60);
  ASSERT_EQ(tmux.WaitExit(20000), 0);
  std::string text;
  for (const std::string& row : tmux.Rows()) text += row + "\n";
  EXPECT_NE(text.find("Exit status 0: "), std::string::npos) << text;
  EXPECT_EQ(text.find("[0m"), std::string::npos) << text;
  bool green = false;
  for (const auto& row : tmux.Cells())
    for (const ScreenCell& cell : row) green |= cell.glyph != " " && !cell.defaultFg && cell.fg == 2;
  EXPECT_TRUE(green) << tmux.ScreenWithColors();
}

// The generator's full run on the demo board, in tmux through the Win32
// console, against the same run on the in-memory screen.
TEST_F(Windows, GeneratorScreenEqualsTheInMemoryRun) {
  TestDir dir;
  std::string board = dir / "board";
  ASSERT_EQ(ShellOutput(std::string(MAKE_DEMO_BOARD_BIN " ") + ShellQuote(board) + "; echo $?"), "0\n");
  std::filesystem::create_directory_symlink("C:", board + "/drive-C");
  ScreenModel model;
  {
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(board);
    MemoryConsole memory;
    GeneratorRecords records{};
    int status = RunProgram(memory, [&] { RunGenerator(memory, RealDisk(), records); }, stdout);
    std::filesystem::current_path(old);
    ASSERT_EQ(status, 0);
    model = memory.Model();
  }
  TmuxSession tmux(Exe("vornedal.exe"), board);
  ASSERT_EQ(tmux.WaitExit(20000), 0);
  // The wrapper's marker stands where the program left the cursor.
  Cells cells(tmux.Cells());
  EXPECT_EQ(cells.At(model.col, model.row).glyph, "E");
  EXPECT_EQ(cells.At(model.col + 2, model.row).glyph, "D");
  for (int c = 1; c <= 3; ++c) cells.rows[model.row - 1][model.col - 2 + c] = ScreenCell{};
  EXPECT_EQ(Differences(model, cells.rows), "");
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// The editor's menu, a text entry, a colour entry, P and Q, step by step.
TEST_F(Windows, EditorScreenEqualsTheInMemoryRun) {
  TestDir board;
  // What tmux sends for each step, and the keys the console makes of it.
  const std::pair<std::string, std::vector<int>> steps[] = {
      {"", {}},                                                      // the menu
      {"b", {'b'}},                                                  // a text entry...
      {"news\x7fws.msg\r", {'n', 'e', 'w', 's', 8, 'w', 's', '.', 'm', 's', 'g', 13}},
      {"g", {'g'}},                                                  // a colour entry...
      {"\x1b[A", {0, 72}},                                           // ...with Up
      {"12\r", {'1', '2', 13}},
      {"c", {'c'}},                                                  // CP437 from Unicode
      {"\xc3\x9c.lst\r", {0x9A, '.', 'l', 's', 't', 13}},
      {"a", {'a'}},                                                  // Escape leaves an entry
      {"\x1b", {27}},
      {"p", {'p'}},                                                  // the defaults again
  };
  std::vector<int> keys;
  std::vector<ScreenModel> models;
  for (const auto& step : steps) {
    keys.insert(keys.end(), step.second.begin(), step.second.end());
    TestDir memoryDir;
    memoryDir.Enter();
    ScriptedConsole memory;
    memory.keys.assign(keys.begin(), keys.end());
    BulletinSettings settings;
    try {
      RunEditor(memory, RealDisk(), settings);
      ADD_FAILURE() << "the editor ended before its keys";
    } catch (const OutOfKeys&) {
    }
    models.push_back(memory.Model());
  }

  TmuxSession tmux(Exe("vornedal-config.exe"), board.Path());
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (!steps[i].first.empty()) tmux.SendBytes(steps[i].first);
    tmux.WaitFor([&] { return Differences(models[i], tmux.Cells()).empty(); }, 15000);
    EXPECT_EQ(Differences(models[i], tmux.Cells()), "") << "step " << i;
    CursorState cursor = tmux.Cursor();
    EXPECT_EQ(cursor.x + 1, models[i].col) << "step " << i;
    EXPECT_EQ(cursor.y + 1, models[i].row) << "step " << i;
  }
  tmux.SendBytes("q");
  ASSERT_EQ(tmux.WaitExit(15000), 0);
  BulletinSettings defaults;
  SetDefaults(defaults);
  EXPECT_EQ(board.Read("VORNEDAL.CFG"),
            std::string(reinterpret_cast<const char*>(defaults.bytes.data()), kSettingsSize));
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.LineSettingsRestored());
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

// An editor started in a console window too small for it says so, and draws
// its menu once the window has grown (tools/console_size.exe resizes the
// console through the console's own calls; Wine's console does not follow
// a terminal's resize).
TEST_F(Windows, EditorFollowsTheConsoleWindowsSize) {
  const char* tools = std::getenv("VORNEDAL_WINDOWS_TOOLS");
  if (!tools || !*tools) GTEST_SKIP() << "no console_size.exe (tools/test-windows.sh gives it)";
  TestDir board;
  std::string editor = "Z:" + programDir + "/vornedal-config.exe";
  for (char& c : editor) c = c == '/' ? '\\' : c;
  std::string command = "env -u DISPLAY WINEDEBUG=-all LANG=C.UTF-8 " + ShellQuote(wineLoader) + " " +
                        ShellQuote(std::string(tools) + "/console_size.exe") + " 60 20 80 25 4000 " +
                        ShellQuote(editor);
  TmuxSession tmux(command, board.Path());
  EXPECT_TRUE(tmux.WaitForText("Terminal is 60x20; VORNEDAL Config needs at least 80x16.", 15000));
  ASSERT_TRUE(tmux.WaitForText("Command (A-Q):", 15000));
  EXPECT_EQ(tmux.Row(0).find("Terminal is"), std::string::npos);
  tmux.SendBytes("q");
  EXPECT_EQ(tmux.WaitExit(15000), 0);
}

// Without a console the keys come from standard input, a pipe here: the
// same keys leave the same VORNEDAL.CFG and status as on Linux, the end of
// the input being the break key.
TEST_F(Windows, EditorWithoutAConsoleReadsKeysFromAPipe) {
  const std::pair<const char*, int> inputs[] = {
      {"q", 0},
      {"bNEWS.MSG\rg12\rq", 0},
      {"c\x1b[A\x1b" "a\x1b" "bX\x7fY\rq", 0},  // a cursor key, Escape alone, Backspace
      {"bUNFINISHED", 255},                    // the input ends inside an entry
  };
  BulletinSettings defaults;
  SetDefaults(defaults);
  const std::string fresh(reinterpret_cast<const char*>(defaults.bytes.data()), kSettingsSize);
  for (auto [keys, status] : inputs) {
    RunResult result[2];
    std::string saved[2];
    for (int side = 0; side < 2; ++side) {
      TestDir dir;
      dir.Write("VORNEDAL.CFG", fresh);
      std::string program = side ? Exe("vornedal-config.exe") : std::string(VORNEDAL_CONFIG_BIN);
      result[side] = Run(dir, program, keys);
      saved[side] = dir.Read("VORNEDAL.CFG");
    }
    EXPECT_EQ(result[0].status, status) << keys;
    EXPECT_EQ(result[1], result[0]) << keys;
    EXPECT_EQ(saved[1], saved[0]) << keys;
  }
}

// Ctrl-C is the break key: "^C", status 255, nothing saved.
TEST_F(Windows, CtrlCEndsTheEditorWith255) {
  TestDir board;
  BulletinSettings s;
  SetDefaults(s);
  std::string content(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
  board.Write("VORNEDAL.CFG", content);
  TmuxSession tmux(Exe("vornedal-config.exe"), board.Path());
  ASSERT_TRUE(tmux.WaitForText("Command (A-Q):", 15000));
  tmux.SendBytes("bX");
  ASSERT_TRUE(tmux.WaitForText("X", 5000));
  tmux.SendKeys("C-c");
  ASSERT_EQ(tmux.WaitExit(15000), 255);
  EXPECT_TRUE(tmux.WaitForText("^C"));
  EXPECT_EQ(board.Read("VORNEDAL.CFG"), content);
  EXPECT_EQ(Files(board), std::vector<std::string>{"VORNEDAL.CFG"});
  EXPECT_TRUE(tmux.Cursor().visible);
  EXPECT_TRUE(tmux.MarkerInDefaultColors());
}

}  // namespace
