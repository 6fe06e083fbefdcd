#include "board/system_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "tools/telegard_writer.h"

namespace {

// The three values as loaded from TG/CONFIG.TG holding bytes.
std::vector<std::string> Loaded(const std::string& bytes) {
  MemoryDisk disk;
  disk.Put("TG/CONFIG.TG", bytes);
  MemoryConsole console;
  SystemConfig c;
  LoadSystemConfig(console, disk, "TG\\", c);
  return {c.dataPath, c.bulletinDir, c.boardName};
}

TEST(LoadSystemConfig, KeepsTheThreeValues) {
  // A longer file is fine: only the first record is read.
  EXPECT_EQ(Loaded(telegard::ConfigFile({"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|12My Board"}) +
                   "tail"),
            std::vector<std::string>({"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|12My Board"}));
}

// A record written out by hand from Telegard's layout, apart from the one in
// system_config.h: the writer must give these bytes and the loader read them.
TEST(SystemConfigLayout, AgreesWithARecordWrittenByHand) {
  std::string r(7076, '\0');
  r.replace(2, 5, "\x04" "D:\\A");      // dataPath at 2
  r.replace(82, 4, "\x03" "B:\\");      // bulletinDir at 82
  r.replace(1004, 6, "\x05" "Board");  // boardName at 1004
  EXPECT_EQ(telegard::ConfigFile({"D:\\A", "B:\\", "Board"}), r);
  EXPECT_EQ(Loaded(r), std::vector<std::string>({"D:\\A", "B:\\", "Board"}));
}

TEST(SystemConfigFromRecord, DataPathLengthPastItsFieldIsCut) {
  std::string r = telegard::ConfigFile({std::string(79, 'd'), "", ""});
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
      {"TG\\", "read-only", 2},
      {"TG\\", "folder", 2},
  };
  for (const Case& c : cases) {
    MemoryDisk disk;
    disk.AddFolder("TG");
    if (c.file == "folder") {
      disk.AddFolder("TG/CONFIG.TG");
    } else if (!c.file.empty()) {
      disk.Put("TG/CONFIG.TG", c.file);
      disk.SetReadOnly("TG/CONFIG.TG", c.file == "read-only");
    }
    MemoryConsole console;
    SystemConfig config;
    int got = -1;
    try {
      LoadSystemConfig(console, disk, c.configPath, config);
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
