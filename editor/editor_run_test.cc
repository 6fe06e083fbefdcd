// Whole editor runs on the in-memory screen and the in-memory disk.
#include "editor/editor_run.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"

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
  // A run from the start; the keys end with Q or run out (the break key).
  void Run(const std::string& keys) {
    BulletinSettings settings;
    c.Type(keys);
    RunEditor(c, disk, settings);
  }
  MemoryDisk disk;
  MemoryConsole c;
};

TEST_F(EditorRunTest, MissingFileIsCreatedThenTheMenuShows) {
  EXPECT_THROW(Run(""), ProgramExit);  // keys run out at the command row
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), Bytes(Fresh()));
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
  disk.Put("VORNEDAL.CFG", content);
  Run("q");
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), content);
  EXPECT_TRUE(c.pauses.empty());
}

TEST_F(EditorRunTest, ResetThenQuitWritesTheDefaultsOverTheOldBytes) {
  std::string content(103, 'x');
  for (size_t at : {0, 41, 44, 47, 50, 53, 56, 59, 62, 65, 68, 71, 74, 77, 90}) content[at] = 1;
  disk.Put("VORNEDAL.CFG", content + "more");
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
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), expected + "more");
  EXPECT_EQ(expected.substr(13, 28), std::string(28, 'x'));
}

TEST_F(EditorRunTest, SevenCharacterPathKeepsTheOldCharactersPastIt) {
  disk.Put("VORNEDAL.CFG", Bytes(Fresh()));
  Run("ad:\\bbs\\\rq");
  std::string got = disk.Content("VORNEDAL.CFG").value_or("");
  ASSERT_EQ(got.size(), kSettingsSize);
  EXPECT_EQ(got[0], 7);
  EXPECT_EQ(got.substr(1, 7), "D:\\BBS\\");
  EXPECT_EQ(got.substr(8, 5), "GARD\\");
  EXPECT_EQ(got.substr(13, 28), std::string(28, '\0'));
  EXPECT_EQ(got.substr(41), Bytes(Fresh()).substr(41));
}

TEST_F(EditorRunTest, BreakSavesNothing) {
  disk.Put("VORNEDAL.CFG", Bytes(Fresh()));
  EXPECT_THROW(Run("bnew.msg\rd15\rp"), ProgramExit);
  EXPECT_EQ(disk.Content("VORNEDAL.CFG"), Bytes(Fresh()));
}

TEST_F(EditorRunTest, ShortFileEndsWith100AndStaysAsItWas) {
  for (size_t size : {0, 1, 102}) {
    std::string content(size, 'z');
    disk.Put("VORNEDAL.CFG", content);
    MemoryConsole fresh;
    BulletinSettings settings;
    fresh.Type("q");
    try {
      RunEditor(fresh, disk, settings);
      ADD_FAILURE() << size;
    } catch (const IoError& e) {
      EXPECT_EQ(e.code, 100) << size;
    }
    EXPECT_EQ(disk.Content("VORNEDAL.CFG"), content) << size;
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Trimmed(fresh.Model(), row), "") << size;
  }
}

// No failure of the disk is passed over: each operation of a run, failing,
// ends the run with its code, but the first open, whose failure counts as a
// missing file.
TEST_F(EditorRunTest, EveryFailedOperationEndsTheRunWithItsCode) {
  disk.Put("VORNEDAL.CFG", Bytes(Fresh()));
  Run("bnew.msg\rq");
  const uint64_t operations = disk.Operations();
  EXPECT_EQ(operations, 7u);  // open, read, close; open, seek, write, close
  for (uint64_t n = 1; n <= operations; ++n) {
    MemoryDisk d;
    d.Put("VORNEDAL.CFG", "old" + Bytes(Fresh()));
    int code = kWriteProtected + static_cast<int>(n);
    d.FailOperation(n, code);
    MemoryConsole console;
    BulletinSettings settings;
    console.Type("bnew.msg\rq");
    int got = 0;
    try {
      RunEditor(console, d, settings);
    } catch (const IoError& e) {
      got = e.code;
    }
    EXPECT_EQ(got, n == 1 ? 0 : code) << "operation " << n;
    EXPECT_EQ(console.pauses.size(), n == 1 ? 1u : 0u) << "operation " << n;
  }
}

}  // namespace
