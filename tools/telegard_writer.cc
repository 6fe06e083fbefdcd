#include "tools/telegard_writer.h"

#include "common/counted_string.h"

namespace telegard {
namespace {

constexpr size_t kConfigSize = 7076, kHistorySize = 103, kAreaSize = 411, kFileSize = 145;

// A field of unknown width: as many characters as the record has room for.
void Put(std::string& record, size_t offset, size_t capacity, const std::string& value) {
  if (offset + 1 + capacity > record.size()) capacity = record.size() - offset - 1;
  AssignCounted(reinterpret_cast<uint8_t*>(record.data()), offset, capacity, value);
}

void PutU16(std::string& record, size_t offset, uint16_t v) {
  record[offset] = static_cast<char>(v & 0xFF);
  record[offset + 1] = static_cast<char>(v >> 8);
}

void PutI32(std::string& record, size_t offset, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) record[offset + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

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

std::string ConfigFile(const std::string& dataPath, const std::string& bulletinDir,
                       const std::string& boardName) {
  std::string r(kConfigSize, '\0');
  Put(r, 2, 79, dataPath);
  Put(r, 82, 255, bulletinDir);
  Put(r, 1004, 255, boardName);
  return r;
}

std::string HistoryRecord(const HistoryDay& d) {
  std::string r(kHistorySize, '\0');
  Put(r, 0, 10, d.date);
  for (size_t i = 0; i < d.speedCounts.size(); ++i) PutU16(r, 11 + 2 * i, d.speedCounts[i]);
  PutU16(r, 61, d.minutesActive);
  PutU16(r, 63, d.calls);
  PutU16(r, 65, d.newUsers);
  PutU16(r, 67, d.publicPosts);
  PutU16(r, 69, d.privatePosts);
  PutU16(r, 71, d.netmailPosts);
  PutU16(r, 75, d.uploads);
  PutU16(r, 77, d.downloads);
  PutI32(r, 79, d.uploadKB);
  PutI32(r, 83, d.downloadKB);
  return r;
}

std::string HistoryFile(const std::vector<HistoryDay>& days) {
  return Concat(days, HistoryRecord);
}

std::string FileAreaRecord(const FileArea& a) {
  std::string r(kAreaSize, '\0');
  Put(r, 41, 255, a.listName);
  Put(r, 328, 255, a.listDir);
  return r;
}

std::string FileAreasFile(const std::vector<FileArea>& areas) {
  return Concat(areas, FileAreaRecord);
}

std::string FileRecord(const ListedFile& f) {
  std::string r(kFileSize, '\0');
  Put(r, 0, 81, f.fileName);
  PutU16(r, 82, f.downloads);
  return r;
}

std::string FileListFile(const std::vector<ListedFile>& files) {
  return Concat(files, FileRecord);
}

std::string TextLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

}  // namespace telegard
