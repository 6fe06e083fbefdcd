// A small writer of Telegard records, by the loaders' own layouts and from
// their own structs: the fixture maker of the tests and of the demo board.
// Each function returns a file's bytes; the bytes of no field are 0.
#pragma once

#include <string>
#include <vector>

#include "board/file_scan.h"
#include "board/history.h"
#include "board/system_config.h"
#include "common/settings.h"

namespace telegard {

// VORNEDAL.CFG with the defaults, configPath set.
std::string SettingsFile(const std::string& configPath);
std::string SettingsFile(const BulletinSettings& settings);

// CONFIG.TG: one record.
std::string ConfigFile(const SystemConfig& config);

// Fields whose width is not relied on take what the record has room for, so
// tests can store values longer than Telegard would.

// HISTORY.DAT: one record per day.
std::string HistoryDayBytes(const HistoryDay& day);
std::string HistoryFile(const std::vector<HistoryDay>& days);

// FAREAS.DAT: one record per area.
std::string FileAreaRecordBytes(const FileAreaRecord& area);
std::string FileAreasFile(const std::vector<FileAreaRecord>& areas);

// An area's .FB list: one record per file.
std::string FileRecordBytes(const FileRecord& file);
std::string FileListFile(const std::vector<FileRecord>& files);

// A text file of lines, each ended with CR LF.
std::string TextLines(const std::vector<std::string>& lines);

}  // namespace telegard
