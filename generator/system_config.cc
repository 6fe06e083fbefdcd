#include "generator/system_config.h"

#include <array>
#include <cstdint>

#include "common/counted_string.h"
#include "common/record_file.h"
#include "generator/fatal_open_error.h"

namespace {
constexpr size_t kDataPathOffset = 2, kDataPathMax = 79;
constexpr size_t kBulletinDirOffset = 82, kBoardNameOffset = 1004;
// No maximum is relied on for these two: a length byte holds at most 255.
constexpr size_t kUnboundedMax = 255;
constexpr char kFileName[] = "CONFIG.TG";
}  // namespace

SystemConfig SystemConfigFromRecord(const unsigned char* record) {
  SystemConfig c;
  c.dataPath = ReadCounted(record, kSystemConfigSize, kDataPathOffset, kDataPathMax);
  c.bulletinDir = ReadCounted(record, kSystemConfigSize, kBulletinDirOffset, kUnboundedMax);
  c.boardName = ReadCounted(record, kSystemConfigSize, kBoardNameOffset, kUnboundedMax);
  return c;
}

void LoadSystemConfig(Console& console, DiskInterface& disk, const std::string& configPath,
                      SystemConfig& config) {
  RecordFile file;
  if (file.Open(disk, configPath + kFileName, kSystemConfigSize, "LoadSystemConfig") != 0)
    FatalOpenError(console, kFileName);
  std::array<uint8_t, kSystemConfigSize> record{};
  file.Read(record.data());
  file.Close();
  config = SystemConfigFromRecord(record.data());
}
