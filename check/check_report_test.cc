#include "check/check_report.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/disk_interface.h"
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
