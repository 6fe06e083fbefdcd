// A break that comes once the bulletin is in place: the run has done its
// work, so it ends with "Done!" and status 0, not "^C" and 255; a break that
// comes before the replace still ends the run with 255 and the old bulletin.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "common/signals.h"
#include "generator/generator_run.h"
#include "testing/test_board.h"

namespace {

// A disk on which the break key is pressed as the replace happens: before it
// starts, or just after its rename.
struct BreakingDisk : MemoryDisk {
  bool after = true;
  int DoReplaceWhole(std::string_view name, std::string_view content) override {
    if (!after) {  // the replace sees the break and fails; the old bulletin stays
      RequestBreak();
      return kAccessDenied;
    }
    int code = MemoryDisk::DoReplaceWhole(name, content);
    RequestBreak();
    return code;
  }
};

TEST(RunAfterReplace, ABreakAfterTheRenameEndsWithDone) {
  for (bool after : {true, false}) {
    SCOPED_TRACE(after ? "after the rename" : "before the replace");
    BreakingDisk disk;
    disk.after = after;
    TestBoard().Put(disk);
    disk.Put("TG\\BULL\\VORNEDAL.MSG", "old");
    MemoryConsole console;
    GeneratorRecords records;
    FILE* out = std::tmpfile();
    int status = RunProgram(console, [&] { RunGenerator(console, disk, records); }, out);
    std::fclose(out);
    std::string screen;
    for (int r = 1; r <= 25; ++r) screen += console.Model().RowText(r) + "\n";
    EXPECT_EQ(status, after ? 0 : 255);
    EXPECT_EQ(screen.find("Done!") != std::string::npos, after) << screen;
    EXPECT_EQ(screen.find("^C") != std::string::npos, !after) << screen;
    EXPECT_EQ(disk.Content("TG\\BULL\\VORNEDAL.MSG") != "old", after);
    EXPECT_FALSE(BreakRequested());
    ClearBreak();
  }
}

}  // namespace
