#include "check/board_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "check/check_report.h"
#include "common/memory_disk.h"
#include "testing/test_dir.h"
#include "tools/telegard_writer.h"

namespace {

// Every file the run opened, in order: the steps' files, then the lists.
std::vector<FileState> Opened(const BoardCheck& c) {
  std::vector<FileState> all = c.files;
  for (size_t i = 0; i < c.areas.Size(); ++i)
    if (auto list = c.areas.List(i)) all.push_back(*list);
  return all;
}

void WriteBoard(const TestDir& t, const std::vector<FileAreaRecord>& areas) {
  t.Write("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
  t.Write("TG/CONFIG.TG", telegard::ConfigFile({"TG\\", "TG\\", "Board"}));
  t.Write("TG/HISTORY.DAT", telegard::HistoryFile({{"12/20/26"}, {"12/21/26"}}));
  t.Write("TG/FAREAS.DAT", telegard::FileAreasFile(areas));
}

TEST(CheckBoard, TellsWhatEachAreaGaveAndWhereEachRankedFileCameFrom) {
  TestDir t;
  WriteBoard(
      t, {{"GAMES", "TG\\"}, {"UTILS", "TG\\"}, {"", "TG\\"}, {"GONE", "TG\\"}, {"NEWS", "TG\\"}});
  t.Write("VORNEDAL.AVD", telegard::TextLines({";comment", "sysop", "games"}));
  t.Write("TG/UTILS.FB", telegard::FileListFile({{"A.ZIP", 5}, {"B.ZIP", 1}}));
  t.Write("TG/NEWS.FB", telegard::FileListFile({{"C.ZIP", 5}}));
  t.Enter();
  BoardCheck c = CheckBoard(RealDisk());

  EXPECT_EQ(c.status, 0) << c.why;
  EXPECT_TRUE(c.refused.empty());
  EXPECT_EQ(c.historyDays, 2u);
  std::vector<std::string> opened;
  for (const FileState& f : Opened(c)) opened.push_back(f.dosName);
  EXPECT_EQ(opened, (std::vector<std::string>{"VORNEDAL.CFG", "TG\\CONFIG.TG", "TG\\HISTORY.DAT",
                                              "VORNEDAL.AVD", "TG\\FAREAS.DAT", "TG\\UTILS.FB",
                                              "TG\\GONE.FB", "TG\\NEWS.FB"}));
  ASSERT_EQ(c.areas.Size(), 5u);
  EXPECT_EQ(c.areas[0].kind, AreaOutcome::kAvoided);
  EXPECT_EQ(c.areas[1].kind, AreaOutcome::kScanned);
  EXPECT_EQ(c.areas[1].files, 2u);
  EXPECT_EQ(c.areas[2].kind, AreaOutcome::kAvoided);  // an empty name, by an empty entry
  EXPECT_EQ(c.areas[3].kind, AreaOutcome::kListMissing);
  EXPECT_EQ(c.areas[3].openCode, kFileNotFound);
  EXPECT_EQ(Opened(c)[6].kind, FileState::kMissing);
  EXPECT_EQ(Opened(c)[6].runSays, "Error accessing TG\\GONE.FB - skipping.");
  // C.ZIP read later stands before A.ZIP with the same count; the slots
  // move down together with their areas.
  EXPECT_EQ(c.records.top.slots[0].name, "C.ZIP");
  EXPECT_EQ(c.scan.slotArea[0], 4);
  EXPECT_EQ(c.records.top.slots[1].name, "A.ZIP");
  EXPECT_EQ(c.scan.slotArea[1], 1);
  EXPECT_EQ(c.scan.slotArea[2], 1);
  EXPECT_EQ(c.scan.slotArea[3], -1);
  ASSERT_TRUE(c.bulletin);
  EXPECT_EQ(std::filesystem::path(c.bulletin->host).generic_string(), "TG/VORNEDAL.MSG");
  EXPECT_FALSE(std::filesystem::exists(t / "TG/VORNEDAL.MSG"));
}

TEST(CheckBoard, ARecordCutShortIsTheFileTheFailedReadNames) {
  struct Case {
    const char* cut;  // the file made one byte short
    size_t file;      // its place among the opens
    uint64_t cutAt;
  } cases[] = {
      {"TG/HISTORY.DAT", 2, 103},
      {"TG/UTILS.FB", 5, 145},
      // The list was read whole and closed before the next area record fails.
      {"TG/FAREAS.DAT", 4, 411},
  };
  for (const Case& k : cases) {
    TestDir t;
    WriteBoard(t, {{"UTILS", "TG\\"}, {"NEWS", "TG\\"}});
    t.Write("TG/UTILS.FB", telegard::FileListFile({{"A.ZIP", 5}, {"B.ZIP", 1}}));
    std::filesystem::resize_file(t / k.cut, std::filesystem::file_size(t / k.cut) - 1);
    t.Enter();
    BoardCheck c = CheckBoard(RealDisk());
    EXPECT_EQ(c.status, kDiskReadError) << k.cut;
    std::vector<FileState> files = Opened(c);
    ASSERT_GT(files.size(), k.file) << k.cut;
    for (size_t i = 0; i < files.size(); ++i)
      EXPECT_EQ(files[i].kind == FileState::kCutShort, i == k.file) << k.cut << " " << i;
    EXPECT_EQ(files[k.file].cutAt, k.cutAt) << k.cut;
    EXPECT_NE(c.why.find("Runtime error 100 at "), std::string::npos) << c.why;
    EXPECT_FALSE(c.bulletin);
  }
}

// The run's steps and the files' states come through the disk alone: on a
// disk in memory the check tells what the run says of each file it passes
// over, and of each avoid entry that matched nothing.
TEST(CheckBoard, ReportsWhatTheRunSaysOnADiskInMemory) {
  MemoryDisk disk;
  disk.Put("VORNEDAL.CFG", telegard::SettingsFile("TG\\"));
  disk.Put("TG\\CONFIG.TG", telegard::ConfigFile({"TG\\", "TG\\", "Board"}));
  disk.Put("TG\\HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}));
  disk.Put("TG\\FAREAS.DAT",
           telegard::FileAreasFile(
               {{"ADULT", "TG\\"}, {"UTILS", "TG\\"}, {"GONE", "TG\\"}, {"DIR", "TG\\"}}));
  disk.Put("TG\\UTILS.FB", telegard::FileListFile({{"A.ZIP", 5}, {"B.ZIP", 1}}));
  disk.AddFolder("TG\\DIR.FB");
  disk.Put("VORNEDAL.AVD", telegard::TextLines({"adult.fb", "ADULT"}));
  BoardCheck c = CheckBoard(disk);
  std::vector<FileState> files = Opened(c);
  struct Expected {
    FileState::Kind kind;
    uint64_t bytes;
    std::string runSays;
  } expected[] = {
      {FileState::kFound, 103, ""},
      {FileState::kFound, 7076, ""},
      {FileState::kFound, 103, ""},
      {FileState::kFound, 17, ""},  // two lines, each ending in CR LF
      {FileState::kFound, 4 * 411, ""},
      {FileState::kFound, 2 * 145, ""},
      {FileState::kMissing, 0, "Error accessing TG\\GONE.FB - skipping."},
      {FileState::kFolderInTheWay, 0, "Error accessing TG\\DIR.FB - skipping."},
  };
  ASSERT_EQ(files.size(), std::size(expected));
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].kind, expected[i].kind) << files[i].dosName;
    EXPECT_EQ(files[i].bytes, expected[i].bytes) << files[i].dosName;
    EXPECT_EQ(files[i].runSays, expected[i].runSays) << files[i].dosName;
  }
  ASSERT_EQ(c.missedAvoid.size(), 1u);
  EXPECT_EQ(c.missedAvoid[0].number, 1);
  EXPECT_EQ(c.missedAvoid[0].nearMiss.line, "ADULT");
  EXPECT_EQ(c.missedAvoid[0].runSays, UnmatchedEntryNotice("ADULT.FB"));

  disk.Remove("VORNEDAL.AVD");
  disk.Remove("TG\\HISTORY.DAT");
  c = CheckBoard(disk);
  EXPECT_EQ(c.status, 3);
  EXPECT_EQ(c.why,
            "HISTORY.DAT cannot be opened: vornedal would stop with \"Error accessing "
            "HISTORY.DAT\"");
  disk.Put("TG\\HISTORY.DAT", telegard::HistoryFile({{"12/21/26"}}));
  c = CheckBoard(disk);
  EXPECT_EQ(c.files[3].runSays, "VORNEDAL.AVD not found. Scanning all directories.");
}

// The whole check runs on the disk it is given: where a file is missing,
// what the folders on its way hold comes from the memory disk too, not from
// the folder the test runs in (the memory disk's root), which holds a board
// where every file is there.
TEST(CheckBoard, LooksAtNoOtherDiskThanTheOneItIsGiven) {
  TestDir t;
  WriteBoard(t, {{"GAMES", "TG\\"}, {"UTILS", "TG\\FILES\\"}});
  t.Write("TG/GAMES.FB", telegard::FileListFile({{"A.ZIP", 5}}));
  t.Write("TG/FILES/UTILS.FB", telegard::FileListFile({{"B.ZIP", 5}}));
  t.Enter();
  MemoryDisk disk;
  for (const char* name : {"VORNEDAL.CFG", "TG/CONFIG.TG", "TG/HISTORY.DAT", "TG/FAREAS.DAT"})
    disk.Put(name, t.Read(name));
  disk.AddFolder("TG\\FIL");  // as a settings' folder without its backslash leaves it
  BoardCheck c = CheckBoard(disk);
  std::string report = CheckReport(c, "/srv/bbs", false);
  const std::string lines[] = {
      "  TG\\GAMES.FB\n      host path: TG\\GAMES.FB\n      missing\n      no entry GAMES.FB",
      "  TG\\FILES\\UTILS.FB\n      host path: TG\\FILES\\UTILS.FB\n      missing\n"
      "      no entry FILES",
      "FIL is a folder: a directory in the settings may lack its trailing backslash\n",
      "  Bulletin: TG\\VORNEDAL.MSG\n      host path: TG\\VORNEDAL.MSG\n      can be replaced\n",
  };
  for (const std::string& line : lines)
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

}  // namespace
