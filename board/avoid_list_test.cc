/*
 * Tests the avoid list against an in-memory disk and console: how lines of the file become
 * entries, how names are matched, and what is reported when a file or an area is not found. The
 * load tests look at both the entries and the cursor row, since a successful load must leave the
 * screen alone. The later tests cover the guess for a mistyped entry and the notices for entries
 * left unmatched.
 */
#include "board/avoid_list.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"

namespace {

// Looks at every slot rather than stopping at the first empty one as FilledEntries does, so a
// leftover in a late slot would show up.
std::vector<std::string> Filled(const AvoidList& list) {
  std::vector<std::string> out;
  for (const std::string& e : list.entries)
    if (!e.empty()) out.push_back(e);
  return out;
}

TEST(LoadAvoidList, ReadsEntriesOfEightUpperCaseCharacters) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> entries;
  } cases[] = {
      {"example", "games\r\n;comment\r\n\r\n ;x\r\nABCDEFGHIJ\r\n", {"GAMES", " ;X", "ABCDEFGH"}},
      {"blanks belong to the entry", "GAMES \r\n  b\r\n", {"GAMES ", "  B"}},
      {"CR alone, LF alone, no end", "a\rb\nc\r\nd", {"A", "B", "C", "D"}},
      {"^Z ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"ONE", "TW"}},
      {"only letters change", "\x84x-1_\r\n", {"\x84X-1_"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put("VORNEDAL.AVD", c.file);
    MemoryConsole console;
    AvoidList list;
    // Put in the last slot, which none of the cases fills, so it disappears only if the load
    // clears the whole array.
    list.entries[49] = "STALE";
    LoadAvoidList(console, disk, "VORNEDAL.AVD", list);
    EXPECT_EQ(Filled(list), c.entries) << c.name;
    EXPECT_EQ(console.Model().row, 1) << c.name << ": a list that was read writes nothing";
  }
}

TEST(LoadAvoidList, KeepsTheFirstFiftyEntries) {
  MemoryDisk disk;
  std::string file;
  // Ten lines more than the list has slots; the surplus must be left unread without disturbing
  // slot 49.
  for (int i = 1; i <= 60; ++i) file += "A" + std::to_string(i) + "\r\n";
  disk.Put("X.AVD", file);
  MemoryConsole console;
  AvoidList list;
  LoadAvoidList(console, disk, "X.AVD", list);
  EXPECT_EQ(list.entries[0], "A1");
  EXPECT_EQ(list.entries[49], "A50");
}

TEST(LoadAvoidList, MissingOrUnnamedFileIsReportedAndTheListStaysEmpty) {
  // Covers a file that is absent, an empty name, a directory that does not exist and a name that
  // belongs to a folder.
  for (const char* name : {"VORNEDAL.AVD", "", "NODIR\\X.AVD", "FOLDER"}) {
    MemoryDisk disk;
    disk.AddFolder("FOLDER");
    MemoryConsole console;
    AvoidList list;
    LoadAvoidList(console, disk, name, list);
    EXPECT_TRUE(Filled(list).empty());
    std::string line = std::string(name) + " not found. Scanning all directories.";
    // The extra space compared after the text shows that the message ends there.
    EXPECT_EQ(console.Model().RowText(1).substr(0, line.size() + 1), line + " ");
    EXPECT_EQ(console.Model().At(1, 1).fg, 13);
    // The message ends row 1 and the empty line takes row 2, which leaves the cursor on row 3.
    EXPECT_EQ(console.Model().row, 3) << "then an empty line";
  }
}

TEST(LoadAvoidList, ReadOnlyFileIsReadAndAReadErrorEndsTheRun) {
  MemoryDisk disk;
  disk.Put("VORNEDAL.AVD", "GAMES\r\nADULT\r\n");
  disk.SetReadOnly("VORNEDAL.AVD");
  MemoryConsole console;
  AvoidList list;
  LoadAvoidList(console, disk, "VORNEDAL.AVD", list);
  EXPECT_EQ(Filled(list), (std::vector<std::string>{"GAMES", "ADULT"}));
  // The file still exists, so this failure must surface as an IoError and not as the "not found"
  // message that a failed open gives.
  disk.FailReadsAfter(0, kDriveNotReady);
  try {
    LoadAvoidList(console, disk, "VORNEDAL.AVD", list);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(RuntimeErrorLine(e), "Runtime error 152 at LoadAvoidList VORNEDAL.AVD.");
  }
}

TEST(IsAvoided, ExactBytesAndLength) {
  AvoidList list;
  list.entries[0] = "GAMES ";
  list.entries[1] = "UTILS";
  EXPECT_TRUE(IsAvoided(list, "UTILS"));
  EXPECT_FALSE(IsAvoided(list, "GAMES"));
  EXPECT_FALSE(IsAvoided(list, "utils"));
  EXPECT_TRUE(IsAvoided(list, ""));  // the entries not filled are empty
  // With slots 2 to 49 filled no empty entry is left, so the empty name stops matching.
  for (int i = 2; i < kAvoidEntries; ++i) list.entries[i] = "X";
  EXPECT_FALSE(IsAvoided(list, ""));
}

}  // namespace

namespace {

TEST(NearMiss, TheAreaAnEntryMeantAndTheLineThatAvoidsIt) {
  const std::vector<std::string> areas = {"ADULT", "GAMES", "utils", "WAREZFILES", "SYSOP"};
  struct Case {
    std::string entry;
    std::string listName, line;  // "" line: none can work
    const char* why;             // a part of the reason, where no line can work
  } cases[] = {
      {"ADULT.FB", "ADULT", "ADULT", ""},
      {"GAMES ", "GAMES", "GAMES", ""},
      {"  GAMES.FB ", "GAMES", "GAMES", ""},
      {"GAMES.F", "GAMES", "GAMES", ""},  // what the cut at eight left of a longer line
      {"GAMS", "GAMES", "GAMES", ""},     // a typo
      {"UTILS", "utils", "", "lower-case letters"},
      {"WAREZFIL", "WAREZFILES", "", "10 characters"},
      {"NEWS", "", "", ""},
  };
  for (const Case& k : cases) {
    AvoidNearMiss m = NearMiss(k.entry, areas);
    EXPECT_EQ(m.listName, k.listName) << k.entry;
    EXPECT_EQ(m.line, k.line) << k.entry;
    // An empty why is found at position 0 of any text, so this checks only the cases that expect a
    // reason; the next line covers the others.
    EXPECT_NE(m.whyNoLine.find(k.why), std::string::npos) << k.entry << ": " << m.whyNoLine;
    // A reason is due exactly when an area came near but no line can avoid it. "NEWS" has neither
    // a near area nor a reason.
    EXPECT_EQ(m.whyNoLine.empty(), !m.line.empty() || m.listName.empty()) << k.entry;
  }
}

// The notices a console nobody watches would pass on.
class NoticingConsole : public MemoryConsole {
 public:
  std::vector<std::string> notices;
  void Notice(std::string_view text) override { notices.emplace_back(text); }
};

TEST(NoticeUnmatchedEntries, OneNoticeForEachEntryThatMatchedNoAreaAndNothingOnScreen) {
  AvoidList list;
  list.entries[0] = "ADULT.FB";
  list.entries[1] = "GAMES";
  list.entries[2] = "GAMES";  // both match the one area
  list.entries[3] = "GAMES ";
  // The braces matter: IsAvoided only ever sets marks to true, so the array has to start out all
  // false.
  AvoidMatches seen{};
  EXPECT_TRUE(IsAvoided(list, "GAMES", &seen));
  EXPECT_FALSE(IsAvoided(list, "UTILS", &seen));
  NoticingConsole console;
  NoticeUnmatchedEntries(console, list, seen);
  // Slots 0 and 3 remain. "GAMES " keeps its trailing blank, so the area GAMES does not match it.
  EXPECT_EQ(console.notices, (std::vector<std::string>{UnmatchedEntryNotice("ADULT.FB"),
                                                       UnmatchedEntryNotice("GAMES ")}));
  EXPECT_EQ(UnmatchedEntryNotice("GAMES "),
            "avoid list entry \"GAMES \" matches no area (vornedal-check tells why)");
  EXPECT_EQ(console.Model().row, 1);
  EXPECT_EQ(console.Model().col, 1);
}

}  // namespace
