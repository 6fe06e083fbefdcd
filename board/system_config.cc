/*
 * Reads the first CONFIG.TG record whole and decodes the kept values from it, ending the run if
 * the file cannot be opened.
 */
#include "board/system_config.h"

#include <array>
#include <cstdint>

#include "board/fatal_open_error.h"
#include "common/record_file.h"

namespace {
constexpr char kFileName[] = "CONFIG.TG";
}  // namespace

SystemConfig SystemConfigFromRecord(const unsigned char* record) {
  return Decode(kSystemConfigLayout, record);
}

void LoadSystemConfig(Console& console, DiskInterface& disk, const std::string& configPath,
                      SystemConfig& config) {
  RecordFile file;
  // The name is appended as is, so configPath needs its trailing backslash: "TG" gives
  // TGCONFIG.TG.
  if (file.Open(disk, configPath + kFileName, kSystemConfigSize, "LoadSystemConfig") != 0)
    FatalOpenError(console, kFileName);
  std::array<uint8_t, kSystemConfigSize> record{};
  file.Read(record.data());
  file.Close();
  config = SystemConfigFromRecord(record.data());
}
