#include "generator/generator_run.h"

#include <gtest/gtest.h>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/test_dir.h"

namespace {

struct GenRun {
  MemoryConsole console;
  int status = -1;
  std::string out;
};

void RunIn(GenRun& r) {
  GeneratorRecords records;
  char* buf = nullptr;
  size_t len = 0;
  FILE* out = open_memstream(&buf, &len);
  r.status = RunProgram(r.console, [&] { RunGenerator(r.console, RealDisk(), records); }, out);
  fclose(out);
  r.out.assign(buf, len);
  free(buf);
}

TEST(GeneratorRun, MissingSettingsFileIsReportedBelowTheScreen) {
  TestDir t;
  t.Enter();
  GenRun r;
  r.console.Write("C:\\>vornedal");
  RunIn(r);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.console.model().RowText(1).substr(0, 12), "C:\\>vornedal");
  EXPECT_EQ(r.console.model().RowText(2).substr(0, 22), "VORNEDAL v1.00 - Error");
  EXPECT_EQ(r.console.model().RowText(3).substr(0, 29), "Error accessing VORNEDAL.CFG ");
  EXPECT_TRUE(r.console.model().cursorVisible);
  EXPECT_EQ(r.console.shutdowns, 1);
  EXPECT_EQ(r.out, "");
}

TEST(GeneratorRun, ShortSettingsFileIsRuntimeError100) {
  TestDir t;
  t.Write("VORNEDAL.CFG", std::string(50, '\0'));
  t.Enter();
  GenRun r;
  RunIn(r);
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "Runtime error 100 at LoadSettings VORNEDAL.CFG.\n");
  EXPECT_EQ(r.console.shutdowns, 1);
}

}  // namespace
