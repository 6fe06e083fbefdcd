#include "tools/telegard_writer.h"

namespace telegard {
namespace {

template <typename T, typename F>
std::string Concat(const std::vector<T>& items, F one) {
  std::string out;
  for (const T& item : items) out += one(item);
  return out;
}

}  // namespace

std::string SettingsFile(const std::string& configPath) {
  BulletinSettings s;
  SetDefaults(s);
  s.setConfigPath(configPath);
  return SettingsFile(s);
}

std::string SettingsFile(const BulletinSettings& s) {
  return std::string(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size());
}

std::string ConfigFile(const SystemConfig& config) { return Encode(kSystemConfigLayout, config); }

std::string HistoryDayBytes(const HistoryDay& day) { return Encode(kHistoryLayout, day); }

std::string HistoryFile(const std::vector<HistoryDay>& days) {
  return Concat(days, HistoryDayBytes);
}

std::string FileAreaRecordBytes(const FileAreaRecord& area) {
  return Encode(kFileAreaLayout, area);
}

std::string FileAreasFile(const std::vector<FileAreaRecord>& areas) {
  return Concat(areas, FileAreaRecordBytes);
}

std::string FileRecordBytes(const FileRecord& file) { return Encode(kFileLayout, file); }

std::string FileListFile(const std::vector<FileRecord>& files) {
  return Concat(files, FileRecordBytes);
}

std::string TextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace telegard
