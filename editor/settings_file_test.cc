#include "editor/settings_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"

namespace {

std::string Bytes(const BulletinSettings& s) {
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
}

std::string Row(const MemoryConsole& c, int row) { return Trimmed(c.Model(), row); }

class SettingsFileTest : public ::testing::Test {
 protected:
  MemoryDisk disk;
  MemoryConsole c;
  BulletinSettings s;
};

TEST_F(SettingsFileTest, MissingFileIsCreatedWithTheFreshBytes) {
  c.GoTo(5, 1);  // the cursor mid-line: the line is ended first
  c.Write("$ ");
  c.SetForeground(3);
  OpenOrCreateSettings(c, disk, s);
  EXPECT_EQ(Row(c, 1), "    $");
  EXPECT_EQ(Row(c, 2), "VORNEDAL Config v1.00");
  EXPECT_EQ(Row(c, 3), "VORNEDAL.CFG not found. Creating...");
  EXPECT_EQ(c.Model().At(1, 2).fg, 3);  // the colours found at start
  EXPECT_EQ(c.Model().At(1, 3).fg, 3);
  EXPECT_EQ(c.Row(), 4);
  EXPECT_EQ(c.pauses, std::vector<int>{1000});
  BulletinSettings fresh;
  SetDefaults(fresh);
  EXPECT_EQ(Bytes(s), Bytes(fresh));
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), Bytes(fresh));
}

TEST_F(SettingsFileTest, AtTheStartOfALineAnEmptyLineComesFirst) {
  OpenOrCreateSettings(c, disk, s);
  EXPECT_EQ(Row(c, 1), "");
  EXPECT_EQ(Row(c, 2), "VORNEDAL Config v1.00");
}

TEST_F(SettingsFileTest, ExistingFileIsReadWholeAndSavedInPlace) {
  std::string content(103, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 1);
  disk.Put("VORNEDAL.CFG", content + "TAIL");
  OpenOrCreateSettings(c, disk, s);
  EXPECT_EQ(Bytes(s), content);
  EXPECT_EQ(Row(c, 1), "");  // nothing shown
  EXPECT_TRUE(c.pauses.empty());

  s.setOutputFile("A");
  SaveSettings(disk, s);
  std::string saved = content + "TAIL";
  saved[77] = 1;
  saved[78] = 'A';
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), saved);
}

TEST_F(SettingsFileTest, ShortFileCannotBeReadWhole) {
  for (size_t size : {0, 57, 102}) {
    disk.Put("VORNEDAL.CFG", std::string(size, 'k'));
    BulletinSettings fresh;
    try {
      OpenOrCreateSettings(c, disk, fresh);
      ADD_FAILURE() << size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 100);
      EXPECT_EQ(e.where, "OpenOrCreateSettings VORNEDAL.CFG");
    }
    EXPECT_EQ(disk.Content("VORNEDAL.CFG"), std::string(size, 'k'));
  }
  EXPECT_TRUE(c.pauses.empty());
}

TEST_F(SettingsFileTest, SaveNeverCreatesTheFile) {
  SetDefaults(s);
  try {
    SaveSettings(disk, s);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.where, "SaveSettings VORNEDAL.CFG");
  }
  EXPECT_EQ(disk.Entries(), std::vector<std::string>{});
}

TEST_F(SettingsFileTest, CreationThatFailsThrowsItsCode) {
  // A folder of that name can be neither opened as a file nor created.
  disk.AddFolder("VORNEDAL.CFG");
  try {
    OpenOrCreateSettings(c, disk, s);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 5);
  }
  EXPECT_EQ(Row(c, 3), "VORNEDAL.CFG not found. Creating...");
}

TEST_F(SettingsFileTest, ReadOnlyFileCountsAsMissingAndCannotBeCreated) {
  disk.Put("VORNEDAL.CFG", "kept");
  disk.SetReadOnly("VORNEDAL.CFG");
  try {
    OpenOrCreateSettings(c, disk, s);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(RuntimeErrorLine(e), "Runtime error 005 at OpenOrCreateSettings VORNEDAL.CFG.");
  }
  EXPECT_EQ(Row(c, 3), "VORNEDAL.CFG not found. Creating...");
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), "kept");
}

// A transfer that fails throws its code; what the file held is what was
// written before the failure.
TEST_F(SettingsFileTest, FailedTransfersThrowTheirCodes) {
  BulletinSettings fresh;
  SetDefaults(fresh);
  // The changed byte lies in the first 50, which a full disk still takes.
  std::string edited = Bytes(fresh);
  edited[1] = 'D';
  struct Case {
    const char* name;
    bool exists;
    std::function<void(MemoryDisk&)> fault;
    bool save;  // the fault hits SaveSettings
    int code;
    std::string left;  // the file afterwards
  } cases[] = {
      {"creation on a full disk", false,
       [](MemoryDisk& d) { d.FailWritesAfter(50, kDiskWriteError); }, false, 101,
       Bytes(fresh).substr(0, 50)},
      {"read error", true, [](MemoryDisk& d) { d.FailReadsAfter(10, kHardwareFailure); }, false,
       162, Bytes(fresh)},
      {"save on a full disk", true, [](MemoryDisk& d) { d.FailWritesAfter(50, kDiskWriteError); },
       true, 101, edited},
      {"save that cannot close", true,
       [](MemoryDisk& d) { d.FailOperation(d.Operations() + 4, kDeviceWriteFault); }, true, 160,
       edited},
  };
  for (const Case& k : cases) {
    MemoryDisk d;
    if (k.exists) d.Put("VORNEDAL.CFG", Bytes(fresh));
    MemoryConsole console;
    BulletinSettings settings;
    if (!k.save) k.fault(d);
    int got = 0;
    std::string where;
    try {
      OpenOrCreateSettings(console, d, settings);
      settings.bytes[1] = 'D';
      if (k.save) k.fault(d);
      SaveSettings(d, settings);
    } catch (const IoError& e) {
      got = e.code;
      where = e.where;
    }
    EXPECT_EQ(got, k.code) << k.name;
    EXPECT_EQ(where, std::string(k.save ? "SaveSettings" : "OpenOrCreateSettings") + " VORNEDAL.CFG")
        << k.name;
    EXPECT_EQ(d.Content("VORNEDAL.CFG"), k.left) << k.name;
  }
}

}  // namespace
