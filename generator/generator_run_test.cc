#include "generator/generator_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/test_dir.h"
#include "generator/test_board.h"

namespace {

struct GenRun {
  MemoryConsole console;
  int status = -1;
  std::string out;

  // Row r's text without trailing blanks.
  std::string Row(int r) const {
    std::string row = console.model().RowText(r);
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
  }
  std::vector<std::string> Rows(int from, int to) const {
    std::vector<std::string> rows;
    for (int r = from; r <= to; ++r) rows.push_back(Row(r));
    return rows;
  }
  int Fg(int r) const { return console.model().at(1, r).fg; }
};

void RunIn(GenRun& r) {
  GeneratorRecords records;
  FILE* out = std::tmpfile();
  r.status = RunProgram(r.console, [&] { RunGenerator(r.console, RealDisk(), records); }, out);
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
    TestDir t;
    if (*c.missing) {
      TestBoard().Write(t);
      std::filesystem::remove(t / c.missing);
    }
    t.Enter();
    GenRun r;
    r.console.Write("C:\\>vornedal");
    RunIn(r);
    EXPECT_EQ(r.status, c.status) << c.shown;
    // Not cleared: the report comes below what the screen showed.
    EXPECT_EQ(r.Rows(1, 4), (std::vector<std::string>{"C:\\>vornedal", "VORNEDAL v1.00 - Error",
                                                      std::string("Error accessing ") + c.shown, ""}));
    if (c.status < 3) EXPECT_TRUE(r.console.model().cursorVisible) << c.shown;
    EXPECT_EQ(r.console.shutdowns, 1);
    EXPECT_EQ(r.out, "");
  }
}

TEST(GeneratorRun, ShortSettingsFileIsRuntimeError100) {
  TestDir t;
  t.Write("VORNEDAL.CFG", std::string(50, '\0'));
  t.Enter();
  GenRun r;
  RunIn(r);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "Runtime error 100 at LoadSettings VORNEDAL.CFG.\n");
  EXPECT_EQ(r.console.shutdowns, 1);
}

TEST(GeneratorRun, FullRunScreen) {
  TestDir t;
  TestBoard board;
  board.areas.push_back({"ADULT", "TG\\FILES\\"});
  board.areas.push_back({"GONE", "TG\\FILES\\"});
  board.avoidLines.push_back("adult");
  board.Write(t);
  t.Enter();
  GenRun r;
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
  for (int row = 1; row <= 12; ++row)
    if (!r.Row(row).empty()) EXPECT_EQ(r.Fg(row), colors[row - 1]) << "row " << row;
  EXPECT_EQ(r.console.model().row, 13);
  EXPECT_EQ(r.console.model().col, 1);
  EXPECT_TRUE(r.console.model().cursorVisible);
  EXPECT_EQ(r.console.model().fg, 7);
  EXPECT_EQ(r.out, "");
  std::string bulletin = t.Read("TG/BULL/VORNEDAL.MSG");
  EXPECT_NE(bulletin.find("|05    DOOM.ZIP        |13   40 |"), std::string::npos);
  EXPECT_TRUE(bulletin.ends_with("\xD9\r\n\r\n"));
}

TEST(GeneratorRun, InputsThatCanBeDoneWithout) {
  TestDir t;
  TestBoard board;
  board.Write(t);
  std::filesystem::remove(t / "VORNEDAL.AVD");
  std::filesystem::remove(t / "TG/DATA/FAREAS.DAT");
  t.Enter();
  GenRun r;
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
  EXPECT_FALSE(t.Read("TG/BULL/VORNEDAL.MSG").empty());
}

}  // namespace
