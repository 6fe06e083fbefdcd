#include "check/check_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "common/disk_interface.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/pipe_text.h"
#include "generator/generator_run.h"
#include "testing/test_board.h"
#include "testing/test_dir.h"
#include "tools/telegard_writer.h"

namespace {

TEST(CheckReport, TellsWhatTheRunWouldUse) {
  TestDir t;
  t.Write("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
  t.Write("VORNEDAL.AVD", telegard::TextLines({"games"}));
  t.Write("TG/CONFIG.TG", telegard::ConfigFile({"TG\\DATA\\", "TG\\", "|09Rusty |12Modem"}));
  HistoryDay first{"12/20/26"}, last{"12/21/26"};
  first.speedCounts[0] = 9;  // not the last day: in no group
  last.speedCounts[1] = 2;
  last.speedCounts[18] = 3;
  t.Write("TG/DATA/HISTORY.DAT", telegard::HistoryFile({first, last}));
  t.Write("TG/DATA/FAREAS.DAT", telegard::FileAreasFile({{"GAMES", "TG\\"}, {"UTILS", "TG\\"}}));
  t.Write("TG/UTILS.FB", telegard::FileListFile({{"PKZIP.EXE", 7}}));
  t.Enter();
  BoardCheck c = CheckBoard(RealDisk());
  std::string plain = CheckReport(c, "/srv/bbs", false);
  // A host path as this host writes it: TG/UTILS.FB, or TG\UTILS.FB on Windows.
  auto host = [](const char* p) { return std::filesystem::path(p).make_preferred().string(); };
  const std::string lines[] = {
      "vornedal-check 1.00 in /srv/bbs\n",
      "  TG\\DATA\\HISTORY.DAT\n      host path: " + host("TG/DATA/HISTORY.DAT") + "\n"
      "      found: 206 bytes, 2 records of 103 bytes read\n",
      "  Board name: Rusty Modem  (as stored: |09Rusty |12Modem)\n",
      "  History: 2 days, the last dated \"12/21/26\"\n",
      "  Last day's calls by speed: 300-2400 2, 2400-7200 0, 9600-12000 0, 14400-26400 0, "
      "28800-115200 3 (total 5)\n",
      "  Avoid list VORNEDAL.AVD: 1 entry: \"GAMES\"\n",
      "    1   GAMES     avoided by entry 1 \"GAMES\"\n",
      "    2   UTILS     scanned: " + host("TG/UTILS.FB") + ", 1 file\n",
      "    1   PKZIP.EXE    7     area 2 UTILS\n    2   (empty)\n",
      "  Bulletin: TG\\VORNEDAL.MSG\n      host path: " + host("TG/VORNEDAL.MSG") + "\n      can be replaced\n",
      "\nExit status 0: vornedal would write the bulletin and end with \"Done!\".\n",
  };
  for (const std::string& line : lines) EXPECT_NE(plain.find(line), std::string::npos) << line << plain;
  EXPECT_EQ(plain.find("background"), std::string::npos) << plain;
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);
  std::string coloured = CheckReport(c, "/srv/bbs", true);
  EXPECT_NE(coloured.find("\x1b[32mcan be replaced\x1b[0m"), std::string::npos) << coloured;
}

// The bulletin's rows as a caller sees them, by label ("" for the date's),
// each with how far its right border stands from the box's.
std::vector<std::string> VisibleRows(const std::string& bulletin) {
  std::vector<std::string> rows;
  for (size_t at = 0, end; (end = bulletin.find("\r\n", at)) != std::string::npos; at = end + 2)
    rows.push_back(VisibleText(bulletin.substr(at, end - at)));
  return rows;
}

std::map<std::string, long> MovedBorders(const std::string& bulletin, const std::string& date) {
  std::vector<std::string> rows = VisibleRows(bulletin);
  std::map<std::string, long> moved;
  for (const std::string& row : rows) {
    long by = static_cast<long>(row.size()) - static_cast<long>(rows.at(1).size());
    if (!by) continue;
    std::smatch m;
    if (!date.empty() && row.find(date) != std::string::npos)
      moved[""] = by;
    else if (std::regex_search(row, m, std::regex("^ +. ([A-Za-z]+( [A-Za-z]+)?)")))
      moved[m[1]] = by;
  }
  return moved;
}

// Each case's board is run by the generator itself, and its bulletin's bytes
// show what the check foretells: which figures touch what stands before
// them, which rows' right borders move and how far.
TEST(CheckReport, WarnsOfEachFigureThatFillsOrOverflowsItsField) {
  struct Case {
    const char* what;
    std::vector<HistoryDay> history;
    std::vector<std::string> warnings;
    std::vector<std::string> touching;  // in the bulletin as a caller sees it
  } cases[] = {
      {"fitting figures",
       {{.date = "07/31/96", .downloadKB = 1234560}, {.date = "08/01/96", .downloadKB = 7}},
       {},
       {}},
      {"a long-lived board's download total",
       {{.date = "07/31/96", .downloadKB = 53724000}, {.date = "08/01/96", .downloadKB = 170}},
       {"Download KBytes: the total 53724170 fills its 8 columns, so it touches the label"},
       {" Download KBytes53724170k"}},
      {"a 9-digit total",
       {{.date = "07/31/96", .uploadKB = 153724000}, {.date = "08/01/96", .uploadKB = 170}},
       {"Upload KBytes: the total 153724170 is wider than its 8 columns: the row's right border "
        "moves 1 column right"},
       {" Upload KBytes  153724170k"}},
      {"an 8-digit day's kilobytes",
       {{.date = "08/01/96", .downloadKB = 12345678}},
       {"Download KBytes: the total 12345678 fills its 8 columns, so it touches the label",
        "Download KBytes: today's figure 12345678 is wider than its 7 columns: the row's right "
        "border moves 1 column right"},
       {" Download KBytes12345678k12345678k"}},
      {"a 7-digit day's kilobytes",
       {{.date = "08/01/96", .uploadKB = 1234567}},
       {"Upload KBytes: today's figure 1234567 fills its 7 columns, so it touches the total before "
        "it"},
       {" 1234567k1234567k"}},
      {"a short date", {{.date = "8/1/96"}},
       {"The date \"8/1/96\" has 6 characters, not 8: the date row's right border moves 2 columns "
        "left"},
       {}},
      {"a long date", {{.date = "08/01/1996"}},
       {"The date \"08/01/1996\" has 10 characters, not 8: the date row's right border moves 2 "
        "columns right"},
       {}},
  };
  const std::regex moves("\n  ([^:\n]*): [^\n]* border moves (\\d+) columns? (right|left)\n");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TestBoard board;
    board.history = k.history;
    MemoryDisk disk;
    board.Put(disk);
    std::string report = CheckReport(CheckBoard(disk), "/srv/bbs", false);
    MemoryConsole console;
    GeneratorRecords records;
    RunGenerator(console, disk, records);
    std::string bulletin = disk.Content("TG\\BULL\\VORNEDAL.MSG").value();

    size_t warned = 0;
    for (const std::string& w : k.warnings)
      EXPECT_NE(report.find("\n  " + w + "\n"), std::string::npos) << w << "\n" << report;
    for (const char* word : {" fills its ", " is wider than its ", " has "})
      for (size_t at = 0; (at = report.find(word, at)) != std::string::npos; ++at) ++warned;
    EXPECT_EQ(warned, k.warnings.size()) << report;

    std::string seen;
    for (const std::string& row : VisibleRows(bulletin)) seen += row + "\n";
    for (const std::string& t : k.touching) EXPECT_NE(seen.find(t), std::string::npos) << t << seen;
    // What the report says moves, against what moved in the bulletin.
    std::map<std::string, long> told;
    for (std::sregex_iterator m(report.begin(), report.end(), moves), end; m != end; ++m) {
      std::string row = (*m)[1];
      long by = std::stol((*m)[2]) * ((*m)[3] == "left" ? -1 : 1);
      told[row.rfind("The date", 0) == 0 ? "" : row] += by;
    }
    EXPECT_EQ(told, MovedBorders(bulletin, k.history.back().date)) << report;
  }
}

TEST(CheckReport, SaysWhenTheBoardsNameLeavesABackground) {
  TestDir t;
  t.Write("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
  t.Write("TG/CONFIG.TG", telegard::ConfigFile({"TG\\DATA\\", "TG\\", "|20|14Red |17|15Blue"}));
  t.Write("TG/DATA/HISTORY.DAT", telegard::HistoryFile({HistoryDay{"12/21/26"}}));
  t.Enter();
  std::string plain = CheckReport(CheckBoard(RealDisk()), "/srv/bbs", false);
  EXPECT_NE(plain.find("  The name leaves a background colour set: the bulletin writes |16 after "
                       "it, so the rest of its row is on black\n"),
            std::string::npos)
      << plain;
}

}  // namespace
