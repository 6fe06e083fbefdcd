// LoadSettings, as the generator runs it, over a VORNEDAL.CFG of any length.
#include <cstring>

#include "common/settings.h"
#include "generator/generator_run.h"
#include "tools/fuzz/fuzz_targets.h"

void FuzzLoadSettings(const uint8_t* data, size_t size) {
  BulletinSettings settings;
  int status = RunOnFile(kSettingsFileName, data, size, [&](Console& console, DiskInterface& disk) {
    LoadSettings(console, disk, settings);
  });
  if (size < kSettingsSize) {
    FuzzCheck(status == 100, "a short VORNEDAL.CFG not ended with 100");
  } else {
    FuzzCheck(status == 0, "a whole VORNEDAL.CFG not loaded");
    FuzzCheck(std::memcmp(settings.bytes.data(), data, kSettingsSize) == 0,
              "the record loaded is not the file's first 103 bytes");
  }
}

std::vector<std::string> LoadSettingsSeeds() {
  BulletinSettings fresh;
  SetDefaults(fresh);
  std::string record(fresh.bytes.begin(), fresh.bytes.end());
  return {record, record.substr(0, 50), record + record, ""};
}
