// A small writer of Telegard records, from their layouts: the fixture maker
// of the tests and of the demo board. Each function returns a file's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/settings.h"

namespace telegard {

// VORNEDAL.CFG with the defaults, configPath set.
std::string SettingsFile(const std::string& configPath);
std::string SettingsFile(const BulletinSettings& settings);

// CONFIG.TG: one 7076-byte record; every other byte is 0.
std::string ConfigFile(const std::string& dataPath, const std::string& bulletinDir,
                       const std::string& boardName);

// One HISTORY.DAT day.
struct HistoryDay {
  std::string date;                        // at most 10 characters
  std::array<uint16_t, 19> speedCounts{};  // connections by speed
  uint16_t minutesActive = 0, calls = 0, newUsers = 0, publicPosts = 0, privatePosts = 0,
           netmailPosts = 0, uploads = 0, downloads = 0;
  int32_t uploadKB = 0, downloadKB = 0;
};
std::string HistoryRecord(const HistoryDay& day);  // 103 bytes
std::string HistoryFile(const std::vector<HistoryDay>& days);

// Fields of unknown width take what the record has room for, so tests can
// store values longer than Telegard would.

// One FAREAS.DAT area.
struct FileArea {
  std::string listName;  // the .FB file's name without extension
  std::string listDir;   // with its trailing backslash
};
std::string FileAreaRecord(const FileArea& area);  // 411 bytes
std::string FileAreasFile(const std::vector<FileArea>& areas);

// One .FB entry.
struct ListedFile {
  std::string fileName;
  uint16_t downloads = 0;
};
std::string FileRecord(const ListedFile& file);  // 145 bytes
std::string FileListFile(const std::vector<ListedFile>& files);

// A text file of lines, each ended with CR LF.
std::string TextLines(const std::vector<std::string>& lines);

}  // namespace telegard
