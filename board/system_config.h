// CONFIG.TG: Telegard's configuration, of which the run keeps three values.
#pragma once

#include <cstddef>
#include <string>

#include "common/record_layout.h"

class Console;
class DiskInterface;

struct SystemConfig {
  std::string dataPath;     // HISTORY.DAT and FAREAS.DAT live here
  std::string bulletinDir;  // the bulletin is created here
  std::string boardName;    // may hold pipe codes
};

// The one CONFIG.TG record; its other bytes are not read.
inline constexpr auto kSystemConfigLayout = MakeLayout<SystemConfig>(
    7076,
    Bind(CountedField{"dataPath", 2, 79}, &SystemConfig::dataPath),
    Bind(CountedField{"bulletinDir", 82, kUnboundedText}, &SystemConfig::bulletinDir),
    Bind(CountedField{"boardName", 1004, kUnboundedText}, &SystemConfig::boardName));
static_assert(FieldsFit(kSystemConfigLayout));
inline constexpr size_t kSystemConfigSize = kSystemConfigLayout.size;

// The three values of one CONFIG.TG record.
SystemConfig SystemConfigFromRecord(const unsigned char* record);

// Reads configPath + "CONFIG.TG"; a file that cannot be opened ends the run
// with status 2.
void LoadSystemConfig(Console& console, DiskInterface& disk, const std::string& configPath,
                      SystemConfig& config);
