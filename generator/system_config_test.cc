#include "generator/system_config.h"

#include <gtest/gtest.h>

#include "common/disk_interface.h"
#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/test_dir.h"
#include "tools/telegard_writer.h"

namespace {

TEST(LoadSystemConfig, KeepsTheThreeValues) {
  TestDir t;
  // A longer file is fine: only the first record is read.
  t.Write("TG/CONFIG.TG", telegard::ConfigFile("C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|12My Board") + "tail");
  t.Enter();
  MemoryConsole console;
  SystemConfig c;
  LoadSystemConfig(console, RealDisk(), "TG\\", c);
  EXPECT_EQ(c.dataPath, "C:\\TG\\DATA\\");
  EXPECT_EQ(c.bulletinDir, "C:\\TG\\BULL\\");
  EXPECT_EQ(c.boardName, "|12My Board");
}

TEST(SystemConfigFromRecord, DataPathLengthPastItsFieldIsCut) {
  std::string r = telegard::ConfigFile(std::string(79, 'd'), "", "");
  r[2] = static_cast<char>(255);  // the field holds at most 79
  SystemConfig c = SystemConfigFromRecord(reinterpret_cast<const unsigned char*>(r.data()));
  EXPECT_EQ(c.dataPath, std::string(79, 'd'));
}

TEST(LoadSystemConfig, FailuresEndTheRun) {
  struct Case {
    const char* configPath;
    std::string file;  // empty: no CONFIG.TG
    int status;        // ProgramExit status, or IoError code
  } cases[] = {
      {"TG\\", "", 2},
      {"TG", std::string(7076, '\0'), 2},  // no trailing backslash: TGCONFIG.TG
      {"NOPE\\", std::string(7076, '\0'), 2},
      {"TG\\", std::string(7075, '\0'), 100},
  };
  for (const Case& c : cases) {
    TestDir t;
    std::filesystem::create_directories(t / "TG");
    if (!c.file.empty()) t.Write("TG/CONFIG.TG", c.file);
    t.Enter();
    MemoryConsole console;
    SystemConfig config;
    int got = -1;
    try {
      LoadSystemConfig(console, RealDisk(), c.configPath, config);
    } catch (const ProgramExit& e) {
      got = e.status;
      EXPECT_EQ(console.Model().RowText(3).substr(0, 26), "Error accessing CONFIG.TG ");
    } catch (const IoError& e) {
      got = e.code;
    }
    EXPECT_EQ(got, c.status) << c.configPath << " " << c.file.size();
  }
}

}  // namespace
