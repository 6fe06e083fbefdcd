#include "common/settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/test_dir.h"

namespace {

std::string Bytes(const BulletinSettings& s) {
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
}

std::string Row(const MemoryConsole& c, int row) {
  std::string s = c.Model().RowText(row);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Enter(); }
  TestDir dir;
  MemoryConsole c;
  BulletinSettings s;
};

TEST_F(SettingsFileTest, MissingFileIsCreatedWithTheFreshBytes) {
  c.GoTo(5, 1);  // the cursor mid-line: the line is ended first
  c.Write("$ ");
  c.SetForeground(3);
  OpenOrCreateSettings(c, RealDisk(), s);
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
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), Bytes(fresh));
}

TEST_F(SettingsFileTest, AtTheStartOfALineAnEmptyLineComesFirst) {
  OpenOrCreateSettings(c, RealDisk(), s);
  EXPECT_EQ(Row(c, 1), "");
  EXPECT_EQ(Row(c, 2), "VORNEDAL Config v1.00");
}

TEST_F(SettingsFileTest, ExistingFileIsReadWholeAndSavedInPlace) {
  std::string content(103, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7 + 1);
  dir.Write("VORNEDAL.CFG", content + "TAIL");
  OpenOrCreateSettings(c, RealDisk(), s);
  EXPECT_EQ(Bytes(s), content);
  EXPECT_EQ(Row(c, 1), "");  // nothing shown
  EXPECT_TRUE(c.pauses.empty());

  s.setOutputFile("A");
  SaveSettings(RealDisk(), s);
  std::string saved = content + "TAIL";
  saved[77] = 1;
  saved[78] = 'A';
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), saved);
}

TEST_F(SettingsFileTest, ShortFileCannotBeReadWhole) {
  for (size_t size : {0, 57, 102}) {
    dir.Write("VORNEDAL.CFG", std::string(size, 'k'));
    BulletinSettings fresh;
    try {
      OpenOrCreateSettings(c, RealDisk(), fresh);
      ADD_FAILURE() << size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 100);
      EXPECT_EQ(e.where, "OpenOrCreateSettings VORNEDAL.CFG");
    }
    EXPECT_EQ(dir.Read("VORNEDAL.CFG"), std::string(size, 'k'));
  }
  EXPECT_TRUE(c.pauses.empty());
}

TEST_F(SettingsFileTest, SaveNeverCreatesTheFile) {
  SetDefaults(s);
  try {
    SaveSettings(RealDisk(), s);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 2);
    EXPECT_EQ(e.where, "SaveSettings VORNEDAL.CFG");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "VORNEDAL.CFG"));
}

TEST_F(SettingsFileTest, CreationThatFailsThrowsItsCode) {
  // A directory of that name can be neither opened as a file nor created.
  std::filesystem::create_directory(dir / "VORNEDAL.CFG");
  try {
    OpenOrCreateSettings(c, RealDisk(), s);
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.code, 5);
  }
  EXPECT_EQ(Row(c, 3), "VORNEDAL.CFG not found. Creating...");
}

}  // namespace
