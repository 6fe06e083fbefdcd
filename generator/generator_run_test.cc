#include "generator/generator_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "testing/test_board.h"

namespace {

struct GenRun {
  MemoryDisk disk;
  MemoryConsole console;
  int status = -1;
  std::string out;

  // Row r's text without trailing blanks.
  std::string Row(int r) const { return Trimmed(console.Model(), r); }
  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(Row(r));
    return rows;
  }
  int Fg(int r) const { return console.Model().At(1, r).fg; }
};

void RunIn(GenRun& r) {
  GeneratorRecords records;
  FILE* out = std::tmpfile();
  r.status = RunProgram(r.console, [&] { RunGenerator(r.console, r.disk, records); }, out);
  std::rewind(out);
  for (int c; (c = std::fgetc(out)) != EOF;) r.out += static_cast<char>(c);
  std::fclose(out);
}

TEST(GeneratorRun, MissingInputIsReportedBelowTheScreen) {
  struct Case {
    const char* missing;  // "" for no VORNEDAL.CFG
    const char* shown;
    int status;
  } cases[] = {
      {"", "VORNEDAL.CFG", 1},
      {"TG/CONFIG.TG", "CONFIG.TG", 2},
      {"TG/DATA/HISTORY.DAT", "HISTORY.DAT", 3},
  };
  for (const Case& c : cases) {
    GenRun r;
    if (*c.missing) {
      TestBoard().Put(r.disk);
      r.disk.Remove(c.missing);
    }
    r.console.Write("C:\\>vornedal");
    RunIn(r);
    EXPECT_EQ(r.status, c.status) << c.shown;
    // Not cleared: the report comes below what the screen showed.
    EXPECT_EQ(r.Rows(1, 4), (std::vector<std::string>{"C:\\>vornedal", "VORNEDAL v1.00 - Error",
                                                      std::string("Error accessing ") + c.shown, ""}));
    if (c.status < 3) {
      EXPECT_TRUE(r.console.Model().cursorVisible) << c.shown;
    }
    EXPECT_EQ(r.console.shutdowns, 1);
    EXPECT_EQ(r.out, "");
  }
}

TEST(GeneratorRun, ShortSettingsFileIsRuntimeError100) {
  GenRun r;
  r.disk.Put("VORNEDAL.CFG", std::string(50, '\0'));
  RunIn(r);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "Runtime error 100 at LoadSettings VORNEDAL.CFG.\n");
  EXPECT_EQ(r.console.shutdowns, 1);
}

TEST(GeneratorRun, FullRunScreen) {
  TestBoard board;
  board.areas.push_back({"ADULT", "TG\\FILES\\"});
  board.areas.push_back({"GONE", "TG\\FILES\\"});
  board.avoidLines.push_back("adult");
  GenRun r;
  board.Put(r.disk);
  r.console.Write("old screen");
  RunIn(r);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.Rows(1, 14), (std::vector<std::string>{
                               "VORNEDAL v1.00",
                               "Statistics bulletins for Telegard 3.0",
                               "by the VORNEDAL team",
                               "",
                               "Generating file list...",
                               "",
                               "Avoiding directory: ADULT.FB",
                               "Error accessing TG\\FILES\\GONE.FB - skipping.",
                               "",
                               "Outputting to TG\\BULL\\VORNEDAL.MSG",
                               "",
                               "Done!",
                               "",
                               "",
                           }));
  const int colors[] = {9, 9, 9, 7, 10, 10, 5, 4, 4, 15, 15, 12};
  for (int row = 1; row <= 12; ++row) {
    if (!r.Row(row).empty()) {
      EXPECT_EQ(r.Fg(row), colors[row - 1]) << "row " << row;
    }
  }
  EXPECT_EQ(r.console.Model().row, 13);
  EXPECT_EQ(r.console.Model().col, 1);
  EXPECT_TRUE(r.console.Model().cursorVisible);
  EXPECT_EQ(r.console.Model().fg, 7);
  EXPECT_EQ(r.out, "");
  std::string bulletin = r.disk.Content("TG/BULL/VORNEDAL.MSG").value_or("");
  EXPECT_NE(bulletin.find("|05    DOOM.ZIP        |13   40 |"), std::string::npos);
  EXPECT_TRUE(bulletin.ends_with("\xD9\r\n\r\n"));
}

TEST(GeneratorRun, InputsThatCanBeDoneWithout) {
  GenRun r;
  TestBoard().Put(r.disk);
  r.disk.Remove("VORNEDAL.AVD");
  r.disk.Remove("TG/DATA/FAREAS.DAT");
  RunIn(r);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.Rows(5, 13), (std::vector<std::string>{
                               "VORNEDAL.AVD not found. Scanning all directories.",
                               "",
                               "Generating file list...",
                               "",
                               "Error accessing FAREAS.DAT. File list will be blank.",
                               "",
                               "Outputting to TG\\BULL\\VORNEDAL.MSG",
                               "",
                               "Done!",
                           }));
  EXPECT_EQ(r.Fg(5), 13);
  EXPECT_EQ(r.Fg(9), 4);
  EXPECT_FALSE(r.disk.Content("TG/BULL/VORNEDAL.MSG").value_or("").empty());
}

TEST(GeneratorRun, FailedTransfersEndTheRunWithTheirCodes) {
  const std::string old = "old bulletin\r\n";
  struct Case {
    const char* name;
    std::function<void(MemoryDisk&)> fault;
    std::string out;
  } cases[] = {
      {"disk full while writing the bulletin",
       [](MemoryDisk& d) { d.FailWritesAfter(1000, kDiskWriteError); },
       "Runtime error 101 at WriteBulletin TG\\BULL\\VORNEDAL.MSG.\n"},
      {"read-only bulletin", [](MemoryDisk& d) { d.SetReadOnly("TG/BULL/VORNEDAL.MSG"); },
       "Runtime error 005 at WriteBulletin TG\\BULL\\VORNEDAL.MSG.\n"},
      {"read error in a list",
       [](MemoryDisk& d) { d.FailReadsAfter(0, kHardwareFailure, "UTILS.FB"); },
       "Runtime error 162 at ScanFileAreas TG\\FILES\\UTILS.FB.\n"},
      {"read error in the history",
       [](MemoryDisk& d) { d.FailReadsAfter(103, kDeviceReadFault, "HISTORY.DAT"); },
       "Runtime error 161 at LoadHistory TG\\DATA\\HISTORY.DAT.\n"},
  };
  for (const Case& c : cases) {
    GenRun r;
    TestBoard().Put(r.disk);
    r.disk.Put("TG/BULL/VORNEDAL.MSG", old);
    c.fault(r.disk);
    RunIn(r);
    EXPECT_EQ(r.out, c.out) << c.name;
    EXPECT_EQ(r.disk.Content("TG/BULL/VORNEDAL.MSG"), old) << c.name;
    for (int row = 1; row <= 25; ++row) EXPECT_NE(r.Row(row), "Done!") << c.name;
    EXPECT_EQ(r.console.shutdowns, 1) << c.name;
  }
}

// No failure of the disk passes unseen: a failed operation ends the run with
// its code, or, for an input that is opened, is reported as that input's.
TEST(GeneratorRun, EveryFailedOperationIsSeen) {
  GenRun clean;
  TestBoard().Put(clean.disk);
  RunIn(clean);
  ASSERT_EQ(clean.status, 0);
  const uint64_t operations = clean.disk.Operations();
  for (uint64_t n = 1; n <= operations; ++n) {
    GenRun r;
    TestBoard().Put(r.disk);
    int code = kWriteProtected + static_cast<int>(n % 13);
    r.disk.FailOperation(n, code);
    RunIn(r);
    std::string screen;
    for (int row = 1; row <= 25; ++row) screen += r.Row(row) + "\n";
    bool reported = screen.find("Error accessing") != std::string::npos ||
                    screen.find("not found") != std::string::npos;
    if (r.status == code) {
      EXPECT_TRUE(r.out.starts_with("Runtime error ")) << "operation " << n;
    } else {
      EXPECT_TRUE(reported) << "operation " << n << " ended with " << r.status << ":\n" << screen;
      EXPECT_TRUE(r.status == 0 || (r.status >= 1 && r.status <= 3)) << "operation " << n;
    }
  }
}

}  // namespace
