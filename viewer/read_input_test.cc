#include "viewer/read_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/io_error.h"
#include "common/memory_disk.h"

namespace {

TEST(ReadWholeFile, ReadsEveryByteOrGivesTheCodeOfTheFailure) {
  // Longer than one read, so a failure can come in the middle.
  std::string bulletin(150000, '\0');
  for (size_t i = 0; i < bulletin.size(); ++i) bulletin[i] = static_cast<char>(i * 7);
  struct Case {
    const char* name;
    std::function<void(MemoryDisk&)> change;
    int code;
  } cases[] = {
      {"whole", [](MemoryDisk&) {}, 0},
      {"read-only", [](MemoryDisk& d) { d.SetReadOnly("BULL/VORNEDAL.MSG"); }, 0},
      {"missing", [](MemoryDisk& d) { d.Remove("BULL/VORNEDAL.MSG"); }, kFileNotFound},
      {"no folder", [](MemoryDisk& d) { d.Remove("BULL"); }, kPathNotFound},
      {"a folder", [](MemoryDisk& d) { d.AddFolder("BULL/VORNEDAL.MSG"); }, kAccessDenied},
      {"read error", [](MemoryDisk& d) { d.FailReadsAfter(100000, kDeviceReadFault); },
       kDeviceReadFault},
      // Open, three reads of 64 KiB at most, the read at the end, the close.
      {"close", [](MemoryDisk& d) { d.FailOperation(6, kHardwareFailure); },
       kHardwareFailure},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.Put("BULL/VORNEDAL.MSG", bulletin);
    c.change(disk);
    std::string got;
    EXPECT_EQ(ReadWholeFile(disk, "bull\\vornedal.msg", &got), c.code) << c.name;
    if (c.code == 0) {
      EXPECT_TRUE(got == bulletin) << c.name;
    }
  }
}

TEST(ReadWholeFile, StopsAtItsLimit) {
  MemoryDisk disk;
  disk.Put("BIG.MSG", std::string(150000, 'x'));
  std::string got;
  EXPECT_EQ(ReadWholeFile(disk, "BIG.MSG", &got, 150000), 0);
  EXPECT_EQ(got.size(), 150000u);
  got.clear();
  EXPECT_EQ(ReadWholeFile(disk, "BIG.MSG", &got, 149999), kTooLarge);
  EXPECT_EQ(got, "");
}

}  // namespace
