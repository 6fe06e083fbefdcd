// Whole editor runs on the in-memory screen against real files.
#include "editor/editor_run.h"

#include <gtest/gtest.h>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/test_dir.h"
#include "editor/screen_check.h"

namespace {

std::string Bytes(const BulletinSettings& s) {
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), kSettingsSize);
}

BulletinSettings Fresh() {
  BulletinSettings s;
  SetDefaults(s);
  return s;
}

class EditorRunTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Enter(); }
  // A run from the start; the keys end with Q or run out (the break key).
  void Run(const std::string& keys) {
    BulletinSettings settings;
    c.Type(keys);
    RunEditor(c, RealDisk(), settings);
  }
  TestDir dir;
  MemoryConsole c;
};

TEST_F(EditorRunTest, MissingFileIsCreatedThenTheMenuShows) {
  EXPECT_THROW(Run(""), ProgramExit);  // keys run out at the command row
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), Bytes(Fresh()));
  EXPECT_EQ(c.pauses, std::vector<int>{1000});
  EXPECT_EQ(Trimmed(c.Model(), 1), "VORNEDAL Config v1.00 / 07/14/96");
  EXPECT_EQ(Trimmed(c.Model(), 13), "Command (A-Q): ^C");
}

TEST_F(EditorRunTest, QuitAtOnceKeepsEveryByte) {
  // Odd bytes past each value's length, and a tail past the record.
  std::string content(103, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('!' + i % 90);
  content[0] = 3;
  content[41] = 1;
  content[44] = 0;
  content[77] = 12;
  content[90] = static_cast<char>(200);
  content += "tail past the record\x1a\xff";
  dir.Write("VORNEDAL.CFG", content);
  Run("q");
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), content);
  EXPECT_TRUE(c.pauses.empty());
}

TEST_F(EditorRunTest, ResetThenQuitWritesTheDefaultsOverTheOldBytes) {
  std::string content(103, 'x');
  for (size_t at : {0, 41, 44, 47, 50, 53, 56, 59, 62, 65, 68, 71, 74, 77, 90}) content[at] = 1;
  dir.Write("VORNEDAL.CFG", content + "more");
  Run("pq");
  std::string expected = content;
  BulletinSettings fresh = Fresh();
  // Only each field's length and characters change.
  auto keep = [&](size_t at, size_t len) {
    for (size_t i = at; i <= at + len; ++i) expected[i] = static_cast<char>(fresh.bytes[i]);
  };
  keep(0, 12);
  for (int i = 0; i < kColorFieldCount; ++i) keep(ColorOffset(static_cast<ColorField>(i)), 2);
  keep(77, 12);
  keep(90, 12);
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), expected + "more");
  EXPECT_EQ(expected.substr(13, 28), std::string(28, 'x'));
}

TEST_F(EditorRunTest, SevenCharacterPathKeepsTheOldCharactersPastIt) {
  dir.Write("VORNEDAL.CFG", Bytes(Fresh()));
  Run("ad:\\bbs\\\rq");
  std::string got = dir.Read("VORNEDAL.CFG");
  ASSERT_EQ(got.size(), kSettingsSize);
  EXPECT_EQ(got[0], 7);
  EXPECT_EQ(got.substr(1, 7), "D:\\BBS\\");
  EXPECT_EQ(got.substr(8, 5), "GARD\\");
  EXPECT_EQ(got.substr(13, 28), std::string(28, '\0'));
  EXPECT_EQ(got.substr(41), Bytes(Fresh()).substr(41));
}

TEST_F(EditorRunTest, BreakSavesNothing) {
  dir.Write("VORNEDAL.CFG", Bytes(Fresh()));
  EXPECT_THROW(Run("bnew.msg\rd15\rp"), ProgramExit);
  EXPECT_EQ(dir.Read("VORNEDAL.CFG"), Bytes(Fresh()));
}

TEST_F(EditorRunTest, ShortFileEndsWith100AndStaysAsItWas) {
  for (size_t size : {0, 1, 102}) {
    std::string content(size, 'z');
    dir.Write("VORNEDAL.CFG", content);
    MemoryConsole fresh;
    BulletinSettings settings;
    fresh.Type("q");
    try {
      RunEditor(fresh, RealDisk(), settings);
      ADD_FAILURE() << size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 100) << size;
    }
    EXPECT_EQ(dir.Read("VORNEDAL.CFG"), content) << size;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Trimmed(fresh.Model(), row), "") << size;
  }
}

}  // namespace
