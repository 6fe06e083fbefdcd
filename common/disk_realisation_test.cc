// A name holding a NUL names no file on any disk: every call refuses it as
// a path not found and leaves the file named by the part before the NUL,
// and every other file, as they were.
#include "common/disk_realisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <functional>
#include <memory>
#include <string>

#include "common/io_error.h"
#include "common/memory_disk.h"
#include "testing/test_dir.h"

namespace {

using namespace std::string_literals;

// Each call of the disk on name, with its result.
std::vector<std::pair<std::string, int>> EveryCall(DiskInterface& disk, std::string_view name) {
  std::unique_ptr<DiskFile> f;
  FileStat st;
  return {
      {"OpenExisting", disk.OpenExisting(name, &f)},
      {"OpenForReading", disk.OpenForReading(name, &f)},
      {"Stat", disk.Stat(name, &st)},
      {"Create", disk.Create(name, &f)},
      {"ReplaceWhole", disk.ReplaceWhole(name, "new")},
      {"ReplaceWholeFrom",
       disk.ReplaceWholeFrom(name, [](const DiskInterface::ContentSink& put) { return put("new"); })},
      {"WriteOutput", disk.WriteOutput(name, "new")},
      {"PlanReplace", disk.PlanReplace(name).code},
  };
}

// Names whose part before the NUL is a file, a folder on the way, or a
// name the disk would create.
const std::string kNames[] = {"VICTIM\0"s, "VICTIM\0.FB"s, "DIR\0X\\VICTIM"s, "NEW\0"s,
                              "\0VICTIM"s};

TEST(DiskRealisation, EveryCallRefusesANameHoldingANulOnEveryDisk) {
  MemoryDisk memory;
  memory.Put("VICTIM", "old");
  memory.Put("DIR\\VICTIM", "old");
  for (const std::string& name : kNames)
    for (auto [call, code] : EveryCall(memory, name)) EXPECT_EQ(code, kPathNotFound) << call;
  EXPECT_EQ(memory.Content("VICTIM"), "old");
  EXPECT_EQ(memory.Content("DIR\\VICTIM"), "old");
  EXPECT_EQ(memory.Entries().size(), 3u);  // DIR\, DIR\VICTIM, VICTIM

  TestDir t;
  t.Write("VICTIM", "old");
  t.Write("DIR/VICTIM", "old");
  t.Enter();
  for (const std::string& name : kNames)
    for (auto [call, code] : EveryCall(RealDisk(), name)) EXPECT_EQ(code, kPathNotFound) << call;
  EXPECT_EQ(t.Read("VICTIM"), "old");
  EXPECT_EQ(t.Read("DIR/VICTIM"), "old");
  auto all = std::filesystem::recursive_directory_iterator(t.Path());
  EXPECT_EQ(std::distance(begin(all), end(all)), 3);
}

TEST(DiskRealisation, APlanSaysTheNameHoldsANul) {
  MemoryDisk disk;
  ReplacePlan p = disk.PlanReplace("BULL\0\\VORNEDAL.MSG"s);
  EXPECT_EQ(p.stop, ReplacePlan::kNameHoldsNul);
  EXPECT_EQ(NulAt(p.name), 4u);
  EXPECT_TRUE(p.host.empty());
}

}  // namespace
