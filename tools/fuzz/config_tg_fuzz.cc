// LoadSystemConfig over a CONFIG.TG of any length.
#include "common/memory_disk.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "generator/system_config.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

void FuzzConfigTg(const uint8_t* data, size_t size) {
  MemoryDisk disk;
  disk.Put("CONFIG.TG", FuzzBytes(data, size));
  MemoryConsole console;
  SystemConfig config;
  int status = RunProgram(
      console, [&] { LoadSystemConfig(console, disk, "", config); }, FuzzSink());
  if (size < kSystemConfigSize) {
    FuzzCheck(status == 100, "a short CONFIG.TG not ended with 100");
    return;
  }
  FuzzCheck(status == 0, "a whole CONFIG.TG not loaded");
  FuzzCheck(config.dataPath.size() <= 79, "a data path longer than its field");
  FuzzCheck(config.dataPath.size() == std::min<size_t>(data[2], 79),
            "a data path not of its length byte");
  FuzzCheck(config.bulletinDir.size() == data[82], "a bulletin directory not of its length byte");
  FuzzCheck(config.boardName.size() == data[1004], "a board name not of its length byte");
}

std::vector<std::string> ConfigTgSeeds() {
  std::string config =
      telegard::ConfigFile("C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|14Vornedal |12Test Board");
  return {
      config, config.substr(0, 100), config + std::string(500, 'x'),
      telegard::ConfigFile(std::string(200, 'D'), std::string(300, 'B'), std::string(300, 'N'))};
}
