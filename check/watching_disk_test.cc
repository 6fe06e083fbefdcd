#include "check/watching_disk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/io_error.h"
#include "common/test_dir.h"

namespace {

TEST(WatchingDisk, NotesEveryOpenAndLetsNothingBeWritten) {
  TestDir t;
  t.Write("DATA/HISTORY.DAT", "day");
  t.Enter();
  WatchingDisk disk(RealDisk());
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(disk.OpenExisting("data\\history.dat", &f), 0);
  uint8_t buf[8];
  EXPECT_EQ(f->Read(buf, sizeof buf), 3);
  EXPECT_EQ(f->Write(buf, 3), -kAccessDenied);
  EXPECT_EQ(f->Close(), 0);
  EXPECT_EQ(disk.OpenForReading("VORNEDAL.AVD", &f), kFileNotFound);
  EXPECT_EQ(disk.OpenExisting("NODIR\\FAREAS.DAT", &f), kPathNotFound);
  EXPECT_EQ(disk.Create("NEW.MSG", &f), kAccessDenied);
  EXPECT_EQ(disk.ReplaceWhole("DATA\\HISTORY.DAT", "new"), kAccessDenied);

  ASSERT_EQ(disk.Opens().size(), 3u);
  EXPECT_EQ(disk.Opens()[0].name, "data\\history.dat");
  EXPECT_FALSE(disk.Opens()[0].forReading);
  EXPECT_EQ(disk.Opens()[1].code, kFileNotFound);
  EXPECT_TRUE(disk.Opens()[1].forReading);
  EXPECT_EQ(disk.Opens()[2].code, kPathNotFound);
  EXPECT_EQ(disk.Refused(),
            (std::vector<std::string>{"data\\history.dat", "NEW.MSG", "DATA\\HISTORY.DAT"}));
  EXPECT_EQ(t.Read("DATA/HISTORY.DAT"), "day");
  EXPECT_FALSE(std::filesystem::exists(t / "NEW.MSG"));
}

}  // namespace
