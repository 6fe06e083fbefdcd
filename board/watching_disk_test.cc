/*
 * Runs WatchingDisk over a MemoryDisk and checks what the caller gets back, what the watcher has
 * noted and that the inner disk stays as it was. One test mixes opens, reads and refused writes;
 * the other uses a predicate that stops an open before it is made.
 */
#include "board/watching_disk.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "common/memory_disk.h"

namespace {

TEST(WatchingDisk, NotesEveryOpenAndLetsNothingBeWritten) {
  MemoryDisk inner;
  inner.Put("DATA\\HISTORY.DAT", "day");
  inner.Put("FAREAS.DAT", "areas");
  // The file holds five bytes, so the first read gives two and the next one the fault.
  inner.FailReadsAfter(2, kDeviceReadFault, "FAREAS.DAT");
  std::vector<std::string> before = inner.Entries();
  WatchingDisk disk(inner);
  std::unique_ptr<DiskFile> f;
  ASSERT_EQ(disk.OpenExisting("data\\history.dat", &f), 0);
  uint8_t buf[8];
  EXPECT_EQ(f->Read(buf, sizeof buf), 3);
  EXPECT_EQ(f->Write(buf, 3), -kAccessDenied);
  EXPECT_EQ(f->Close(), 0);
  ASSERT_EQ(disk.OpenExisting("FAREAS.DAT", &f), 0);
  EXPECT_EQ(f->Read(buf, sizeof buf), 2);  // the inner disk's faults come through
  EXPECT_EQ(f->Read(buf, sizeof buf), -kDeviceReadFault);
  EXPECT_EQ(disk.OpenForReading("VORNEDAL.AVD", &f), kFileNotFound);
  EXPECT_EQ(disk.OpenExisting("NODIR\\FAREAS.DAT", &f), kPathNotFound);
  EXPECT_EQ(disk.Create("NEW.MSG", &f), kAccessDenied);
  EXPECT_EQ(disk.ReplaceWhole("DATA\\HISTORY.DAT", "new"), kAccessDenied);

  // Failed opens count too: the missing VORNEDAL.AVD is at index 2, the name in NODIR at 3.
  ASSERT_EQ(disk.Opens().size(), 4u);
  EXPECT_EQ(disk.Opens()[0].name, "data\\history.dat");
  EXPECT_FALSE(disk.Opens()[0].forReading);
  EXPECT_EQ(disk.Opens()[2].code, kFileNotFound);
  EXPECT_TRUE(disk.Opens()[2].forReading);
  EXPECT_EQ(disk.Opens()[3].code, kPathNotFound);
  // The refused write is listed under the name as opened, in lower case, so the same file stands
  // here twice in two spellings.
  EXPECT_EQ(disk.Refused(),
            (std::vector<std::string>{"data\\history.dat", "NEW.MSG", "DATA\\HISTORY.DAT"}));
  EXPECT_EQ(inner.Entries(), before);
  EXPECT_EQ(inner.Content("DATA\\HISTORY.DAT"), "day");
}

TEST(WatchingDisk, AnOpenThatWouldWaitIsNotMade) {
  MemoryDisk inner;
  inner.Put("GAMES.FB", "");
  WatchingDisk disk(inner, [](std::string_view name) { return name == "GAMES.FB"; });
  std::unique_ptr<DiskFile> f;
  EXPECT_THROW(disk.OpenExisting("GAMES.FB", &f), RunWouldBlock);
  ASSERT_EQ(disk.Opens().size(), 1u);
  EXPECT_EQ(disk.Opens()[0].code, kNotOpenedWouldBlock);
  EXPECT_EQ(inner.Operations(), 0u);
}

}  // namespace
