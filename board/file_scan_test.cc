/*
 * Checks the ranking of files by download count and the scan that fills it, on an in-memory disk
 * and console. Tests put .FB lists on the disk, then ScanIn adds FAREAS.DAT, runs ScanFileAreas
 * and returns the screen rows with the table, which Ranking flattens into one string to compare.
 * One test builds its records by hand, because an offset wrong in both the writer and the scan
 * would cancel out in the others.
 */
#include "board/file_scan.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "tools/telegard_writer.h"

namespace {


// "NAME:count" for each filled slot, best first.
std::string Ranking(const TopFiles& top) {
  std::string s;
  // A slot is left out only when its name is empty and its count is 0, so a named file without
  // downloads still shows, as "Z:0".
  for (const TopFileSlot& slot : top.slots)
    if (!slot.name.empty() || slot.downloads) s += slot.name + ":" + std::to_string(slot.downloads) + " ";
  return s;
}

// Read as signed 16-bit, 32768 and 65535 would be negative and fall below Z. In the full table LOW
// never gets in, while MID with 5 goes ahead of the earlier F with 5 and pushes out J with 1.
TEST(RankFile, OrdersByUnsignedCountLaterFirstAmongEquals) {
  struct Case {
    const char* name;
    std::vector<FileRecord> files;
    std::string ranking;
  } cases[] = {
      {"ties: the later file first", {{"A", 5}, {"B", 7}, {"C", 5}}, "B:7 C:5 A:5 "},
      {"above 32767 ranks above smaller", {{"S", 32767}, {"L", 32768}, {"M", 65535}, {"Z", 0}},
       "M:65535 L:32768 S:32767 Z:0 "},
      {"eleven zeros: the last ten, last first",
       {{"F1", 0}, {"F2", 0}, {"F3", 0}, {"F4", 0}, {"F5", 0}, {"F6", 0}, {"F7", 0}, {"F8", 0},
        {"F9", 0}, {"F10", 0}, {"F11", 0}},
       "F11:0 F10:0 F9:0 F8:0 F7:0 F6:0 F5:0 F4:0 F3:0 F2:0 "},
      {"a full table drops its last",
       {{"A", 10}, {"B", 9}, {"C", 8}, {"D", 7}, {"E", 6}, {"F", 5}, {"G", 4}, {"H", 3}, {"I", 2},
        {"J", 1}, {"LOW", 0}, {"MID", 5}},
       "A:10 B:9 C:8 D:7 E:6 MID:5 F:5 G:4 H:3 I:2 "},
      {"duplicates are not merged", {{"X", 1}, {"X", 1}}, "X:1 X:1 "},
      {"names are cut to 12", {{"ABCDEFGHIJKLMNO", 3}}, "ABCDEFGHIJKL:3 "},
  };
  for (const Case& c : cases) {
    TopFiles top;
    for (const FileRecord& f : c.files) RankFile(top, f);
    EXPECT_EQ(Ranking(top), c.ranking) << c.name;
  }
}

// Records written out by hand from Telegard's layouts, apart from the ones in
// file_scan.h: the writer must give these bytes and the scan read them.
TEST(FileScanLayouts, AgreeWithRecordsWrittenByHand) {
  std::string area(411, '\0');
  area.replace(41, 6, "\x05" "GAMES");     // listName at 41
  // The literal is split after the length byte because F and B are hex digits and would be taken
  // into the \x escape.
  area.replace(328, 4, "\x03" "FB\\");     // listDir at 328
  std::string file(145, '\0');
  file.replace(0, 9, "\x08" "DOOM.ZIP");  // fileName at 0
  // Low byte first: 0x3039 is 12345.
  file.replace(82, 2, "\x39\x30");        // downloads at 82: 12345
  EXPECT_EQ(telegard::FileAreaRecordBytes({"GAMES", "FB\\"}), area);
  EXPECT_EQ(telegard::FileRecordBytes({"DOOM.ZIP", 12345}), file);
  MemoryDisk disk;
  disk.Put("FAREAS.DAT", area);
  // The list's path is listDir, then listName, then ".FB"; the disk matches the backslash with the
  // slash used here.
  disk.Put("FB/GAMES.FB", file);
  MemoryConsole console;
  TopFiles top;
  ScanFileAreas(console, disk, "", AvoidList{}, top);
  EXPECT_EQ(Ranking(top), "DOOM.ZIP:12345 ");
}

TEST(FileFromRecord, TakesTwelveCharactersAndTheCount) {
  // The twelve characters end just before ".ZIP", and 40000 would come out as -25536 from a signed
  // 16-bit read.
  std::string r = telegard::FileRecordBytes({"LONGFILENAME.ZIP", 40000});
  FileRecord f = FileFromRecord(reinterpret_cast<const uint8_t*>(r.data()));
  EXPECT_EQ(f.fileName, "LONGFILENAME");
  EXPECT_EQ(f.downloads, 40000);
}

struct Scan {
  MemoryConsole console;
  TopFiles top;
  std::vector<std::string> lines;  // the screen rows written, trailing blanks cut
  // The row the cursor ends on, itself not in lines: a scan with nothing to report ends on row 2,
  // leaving one blank line.
  int endRow = 0;
};

// Runs the scan over the disk with the given list; the .FB files are already there.
Scan ScanIn(MemoryDisk& disk, const std::vector<FileAreaRecord>& areas, const AvoidList& avoid,
            bool writeAreas = true) {
  if (writeAreas) disk.Put("DATA/FAREAS.DAT", telegard::FileAreasFile(areas));
  Scan s;
  // A leftover entry that no expected ranking holds, so the scan must clear the table first, even
  // when FAREAS.DAT is missing.
  s.top.slots[0] = {"STALE", 9};
  ScanFileAreas(s.console, disk, "DATA\\", avoid, s.top);
  s.endRow = s.console.Model().row;
  for (int r = 1; r < s.endRow; ++r) s.lines.push_back(Trimmed(s.console.Model(), r));
  return s;
}

// Fills the list from the front, with at most as many names as it has entries; the rest stay empty
// and still take part in the match.
AvoidList Avoiding(std::vector<std::string> names) {
  AvoidList list;
  for (size_t i = 0; i < names.size(); ++i) list.entries[i] = names[i];
  return list;
}

TEST(ScanFileAreas, RanksEveryListNotAvoidedAndReportsTheRest) {
  MemoryDisk disk;
  disk.Put("FILES/GAMES.FB", telegard::FileListFile({{"DOOM.ZIP", 40}, {"TETRIS.ZIP", 12}}));
  // With 900 downloads this file would lead the ranking if its avoided list were read.
  disk.Put("FILES/ADULT.FB", telegard::FileListFile({{"HIDDEN.ZIP", 900}}));
  disk.Put("FILES/EMPTY.FB", "");
  disk.Put("OTHER/UTILS.FB", telegard::FileListFile({{"PKZ204G.EXE", 25}}));
  disk.Put("FILES/LOCKED.FB", telegard::FileListFile({{"LOCKED.ZIP", 99}}));
  disk.SetReadOnly("FILES/LOCKED.FB");
  disk.AddFolder("FILES/FOLDER.FB");
  // The entry "GAMES " has a trailing blank and so does not match the area GAMES. That list is
  // read for GAMES and again for games, which is why its files rank twice. EMPTY opens without
  // records and leaves no line.
  Scan s = ScanIn(disk,
                  {{"GAMES", "FILES\\"}, {"ADULT", "FILES\\"}, {"GONE", "FILES\\"},
                   {"EMPTY", "FILES\\"}, {"games", "FILES\\"}, {"UTILS", "OTHER\\"},
                   {"LOCKED", "FILES\\"}, {"FOLDER", "FILES\\"}, {"NODIR", "NODIR\\"}},
                  Avoiding({"ADULT", "GAMES "}));
  // "games" is never avoided, and its list is GAMES.FB again by the DOS name.
  // A read-only list cannot be opened, as every record file.
  EXPECT_EQ(s.lines, (std::vector<std::string>{"Avoiding directory: ADULT.FB",
                                                "Error accessing FILES\\GONE.FB - skipping.",
                                                "Error accessing FILES\\LOCKED.FB - skipping.",
                                                "Error accessing FILES\\FOLDER.FB - skipping.",
                                                "Error accessing NODIR\\NODIR.FB - skipping.", ""}));
  EXPECT_EQ(Ranking(s.top), "DOOM.ZIP:40 DOOM.ZIP:40 PKZ204G.EXE:25 TETRIS.ZIP:12 TETRIS.ZIP:12 ");
  // At takes the column, then the row. "Avoiding directory: " fills columns 1 to 20, so column 21
  // is the first letter of the name, in its own colour; row 2 is an error line.
  EXPECT_EQ(s.console.Model().At(1, 1).fg, 5);
  EXPECT_EQ(s.console.Model().At(21, 1).fg, 13);
  EXPECT_EQ(s.console.Model().At(1, 2).fg, 4);
}

TEST(ScanFileAreas, EmptyListNameIsAvoidedUnlessAllFiftyEntriesAreFilled) {
  MemoryDisk disk;
  disk.Put("FILES/.FB", telegard::FileListFile({{"NONAME.ZIP", 1}}));
  Scan avoided = ScanIn(disk, {{"", "FILES\\"}}, AvoidList{});
  EXPECT_EQ(avoided.lines, (std::vector<std::string>{"Avoiding directory: .FB", ""}));
  EXPECT_EQ(Ranking(avoided.top), "");
  // Fifty names leave no empty entry to equal the empty list name, so FILES\.FB is opened and
  // ranked.
  Scan scanned = ScanIn(disk, {{"", "FILES\\"}}, Avoiding(std::vector<std::string>(50, "X")));
  EXPECT_EQ(scanned.lines, (std::vector<std::string>{""}));
  EXPECT_EQ(Ranking(scanned.top), "NONAME.ZIP:1 ");
}

// A missing FAREAS.DAT is reported and the scan returns normally; one that exists with no records
// gives no message.
TEST(ScanFileAreas, MissingOrEmptyAreaFile) {
  MemoryDisk disk;
  Scan missing = ScanIn(disk, {}, AvoidList{}, false);
  EXPECT_EQ(missing.lines,
            (std::vector<std::string>{"Error accessing FAREAS.DAT. File list will be blank.", ""}));
  EXPECT_EQ(missing.console.Model().At(1, 1).fg, 4);
  EXPECT_EQ(Ranking(missing.top), "");
  Scan empty = ScanIn(disk, {}, AvoidList{});
  EXPECT_EQ(empty.lines, (std::vector<std::string>{""}));
  EXPECT_EQ(Ranking(empty.top), "");
}

// The last file of the last area must reach the top slot, so both loops have to run through all
// 300 records, past what a byte could count.
TEST(ScanFileAreas, NoLimitOfAreasOrFiles) {
  MemoryDisk disk;
  std::vector<FileRecord> files(300, {"SMALL.ZIP", 1});
  files[299] = {"LAST.ZIP", 2};
  disk.Put("FILES/BIG.FB", telegard::FileListFile(files));
  std::vector<FileAreaRecord> areas(300, {"NONE", "FILES\\"});
  disk.Put("FILES/NONE.FB", "");
  areas[299] = {"BIG", "FILES\\"};
  Scan s = ScanIn(disk, areas, Avoiding({"X"}));
  EXPECT_EQ(s.top.slots[0].name, "LAST.ZIP");
  EXPECT_EQ(s.top.slots[9].name, "SMALL.ZIP");
}

// The first case leaves 1 byte after a whole area record, the second 144 of the 145 bytes of a
// file record.
TEST(ScanFileAreas, IncompleteRecordIsError100) {
  struct Case {
    const char* name;
    std::string areas, list;
  } cases[] = {
      {"FAREAS.DAT", telegard::FileAreasFile({{"A", "FILES\\"}}) + "x", ""},
      {"A.FB", telegard::FileAreasFile({{"A", "FILES\\"}}),
       telegard::FileListFile({{"ONE.ZIP", 1}}) + std::string(144, '\0')},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put("DATA/FAREAS.DAT", c.areas);
    disk.Put("FILES/A.FB", c.list);
    MemoryConsole console;
    TopFiles top;
    try {
      ScanFileAreas(console, disk, "DATA\\", AvoidList{}, top);
      // ADD_FAILURE lets the loop go on to the next case, where FAIL would return from the test.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 100) << c.name;
      EXPECT_NE(e.where.find(c.name), std::string::npos) << e.where;
    }
  }
}

}  // namespace
