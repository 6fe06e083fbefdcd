// CONFIG.TG: Telegard's configuration, of which the run keeps three values.
#pragma once

#include <cstddef>
#include <string>

class Console;
class DiskInterface;

inline constexpr size_t kSystemConfigSize = 7076;

struct SystemConfig {
  std::string dataPath;     // HISTORY.DAT and FAREAS.DAT live here
  std::string bulletinDir;  // the bulletin is created here
  std::string boardName;    // may hold pipe codes
};

// The three values of one CONFIG.TG record.
SystemConfig SystemConfigFromRecord(const unsigned char* record);

// Reads configPath + "CONFIG.TG"; a file that cannot be opened ends the run
// with status 2.
void LoadSystemConfig(Console& console, DiskInterface& disk, const std::string& configPath,
                      SystemConfig& config);
