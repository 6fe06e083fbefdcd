// LoadSystemConfig over a CONFIG.TG of any length.
#include <algorithm>
#include <tuple>

#include "board/system_config.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

void FuzzConfigTg(const uint8_t* data, size_t size) {
  SystemConfig config;
  int status = RunOnFile("CONFIG.TG", data, size, [&](Console& console, DiskInterface& disk) {
    LoadSystemConfig(console, disk, "", config);
  });
  if (size < kSystemConfigSize) {
    FuzzCheck(status == 100, "a short CONFIG.TG not ended with 100");
    return;
  }
  FuzzCheck(status == 0, "a whole CONFIG.TG not loaded");
  // Each value is of its length byte, cut to its field.
  std::apply(
      [&](const auto&... f) {
        (FuzzCheck((config.*f.member).size() ==
                       std::min<size_t>(data[f.field.offset], f.field.capacity),
                   "a value not of its length byte"),
         ...);
      },
      kSystemConfigLayout.fields);
}

std::vector<std::string> ConfigTgSeeds() {
  std::string config =
      telegard::ConfigFile({"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "|14Vornedal |12Test Board"});
  return {
      config, config.substr(0, 100), config + std::string(500, 'x'),
      telegard::ConfigFile({std::string(200, 'D'), std::string(300, 'B'), std::string(300, 'N')})};
}
