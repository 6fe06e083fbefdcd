// The real disk on a real temporary tree: names found the DOS way, the
// codes of failed opens, permissions, links and the whole replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "testing/test_dir.h"

namespace {

TEST(RealDisk, CreatesNewFilesUnderTheNameGivenAndReusesMatchingOnes) {
  TestDir t;
  t.Write("Out/Old.Msg", "old");
  t.Enter();
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(RealDisk().Create("OUT\\NEW.MSG", &f), 0);
  f->Close();
  EXPECT_TRUE(std::filesystem::exists(t / "Out/NEW.MSG"));
  ASSERT_EQ(RealDisk().ReplaceWhole("OUT\\OLD.MSG", "new"), 0);
  EXPECT_EQ(t.Read("Out/Old.Msg"), "new");
  EXPECT_FALSE(std::filesystem::exists(t / "Out/OLD.MSG"));
}

TEST(RealDisk, OpenFailuresCarryDosCodes) {
  TestDir t;
  t.Write("dir/file", "x");
  t.Enter();
  std::unique_ptr<DiskFile> f;
  EXPECT_EQ(RealDisk().OpenExisting("MISSING.DAT", &f), kFileNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("NODIR\\FILE", &f), kPathNotFound);
  EXPECT_EQ(RealDisk().OpenExisting("DIR", &f), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenExisting("", &f), kFileNotFound);
  EXPECT_EQ(RealDisk().ReplaceWhole("NODIR\\OUT.MSG", "x"), kPathNotFound);
  EXPECT_EQ(RealDisk().ReplaceWhole("DIR", "x"), kAccessDenied);
  EXPECT_EQ(RealDisk().OpenExisting("DIR\\FILE", &f), 0);
  std::filesystem::create_symlink(t / "gone/CFG", t / "LINK.CFG");
  EXPECT_EQ(RealDisk().Create("LINK.CFG", &f), kPathNotFound);
}

TEST(RealDisk, ReplaceWholeKeepsPermissionBitsAndLeavesNoTemporaryFile) {
  TestDir t;
  t.Write("BULL.MSG", "old");
  std::filesystem::permissions(t / "BULL.MSG", std::filesystem::perms(0640));
  t.Enter();
  ASSERT_EQ(RealDisk().ReplaceWhole("BULL.MSG", "new content"), 0);
  EXPECT_EQ(t.Read("BULL.MSG"), "new content");
  EXPECT_EQ(std::filesystem::status(t / "BULL.MSG").permissions(), std::filesystem::perms(0640));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1);
}

TEST(RealDisk, ReplaceWholeWritesThroughALinkAndKeepsTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  TestDir t;
  t.Write("board/BULL.MSG", "old");
  ASSERT_EQ(chown((t / "board/BULL.MSG").c_str(), 65534, 65534), 0);
  std::filesystem::create_symlink(t / "board/BULL.MSG", t / "BULL.MSG");
  t.Enter();
  ASSERT_EQ(RealDisk().ReplaceWhole("BULL.MSG", "new"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(t / "BULL.MSG"));
  EXPECT_EQ(t.Read("board/BULL.MSG"), "new");
  struct stat st;
  ASSERT_EQ(stat((t / "board/BULL.MSG").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);

  std::filesystem::create_symlink(t / "board/GONE.MSG", t / "GONE.MSG");
  ASSERT_EQ(RealDisk().ReplaceWhole("GONE.MSG", "new"), 0);
  EXPECT_EQ(t.Read("GONE.MSG"), "new");
}

// As root every open succeeds, so the checks run under an unprivileged id.
TEST(RealDisk, ReadOnlyFileOpensOnlyForReading) {
  TestDir t;
  t.Write("BULL.MSG", "old");
  chmod(t.Path().c_str(), 0777);
  chmod((t / "BULL.MSG").c_str(), 0444);
  t.Enter();
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(seteuid(65534), 0);
  }
  std::unique_ptr<DiskFile> f;
  int existing = RealDisk().OpenExisting("BULL.MSG", &f);
  int create = RealDisk().Create("bull.msg", &f);
  int replace = RealDisk().ReplaceWhole("BULL.MSG", "new");
  int reading = RealDisk().OpenForReading("Bull.Msg", &f);
  if (root) {
    ASSERT_EQ(seteuid(0), 0);
  }
  EXPECT_EQ(existing, kAccessDenied);
  EXPECT_EQ(create, kAccessDenied);
  EXPECT_EQ(replace, kAccessDenied);
  EXPECT_EQ(reading, 0);
  EXPECT_EQ(t.Read("BULL.MSG"), "old");
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(t.Path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1);
}

}  // namespace
