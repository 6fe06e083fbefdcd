#include "common/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/test_dir.h"

namespace {

TEST(ResolveDosPath, MapsDosNamesOntoTheHost) {
  TestDir t;
  t.Write("dos/c/Telegard/Data/history.dat", "h");
  t.Write("dos/c/Telegard/Data/HISTORY.DAT.bak", "b");
  t.Write("dos/c/Telegard/config.tg", "lower twin");
  t.Write("dos/c/Telegard/CONFIG.TG", "upper twin");
  t.Write("board/FAREAS.DAT", "f");
  std::filesystem::create_directory_symlink(t / "dos/c", t / "C:");
  t.Enter();

  struct Case {
    std::string name;
    int error;
    bool exists;
    std::string host;
  } cases[] = {
      {"C:\\TELEGARD\\DATA\\HISTORY.DAT", 0, true, "C:/Telegard/Data/history.dat"},
      {"c:\\telegard\\data\\History.Dat", 0, true, "C:/Telegard/Data/history.dat"},
      {"C:\\TELEGARD\\DATA\\NEW.MSG", 0, false, "C:/Telegard/Data/NEW.MSG"},
      {"C:\\TELEGARD\\NOWHERE\\HISTORY.DAT", kPathNotFound, false, ""},
      {"D:\\TG\\CONFIG.TG", kPathNotFound, false, ""},
      {"board\\fareas.dat", 0, true, "board/FAREAS.DAT"},
      {t.path() + "/board/FAREAS.DAT", 0, true, t.path() + "/board/FAREAS.DAT"},
      {t.path() + "/BOARD/Fareas.Dat", 0, true, t.path() + "/board/FAREAS.DAT"},
      {"C:\\TELEGARD\\DATA\\", 0, true, "C:/Telegard/Data"},
      {"C:\\TELEGARD\\DAT\\", kPathNotFound, false, ""},
  };
  for (const Case& k : cases) {
    ResolvedPath r = ResolveDosPath(k.name);
    EXPECT_EQ(r.error, k.error) << k.name;
    if (k.error) continue;
    EXPECT_EQ(r.exists, k.exists) << k.name;
    EXPECT_EQ(r.host, k.host) << k.name;
  }
  // An exact name wins; else the first match in byte order.
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\config.tg").host, "C:/Telegard/config.tg");
  EXPECT_EQ(ResolveDosPath("C:\\TELEGARD\\Config.Tg").host, "C:/Telegard/CONFIG.TG");
}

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
  for (auto& e : std::filesystem::directory_iterator(t.path())) entries += !e.path().empty();
  EXPECT_EQ(entries, 1);
}

TEST(RealDisk, ReplaceWholeWritesThroughALinkAndKeepsTheOwner) {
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

}  // namespace
