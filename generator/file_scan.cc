#include "generator/file_scan.h"

#include <vector>

#include "common/console.h"
#include "common/counted_string.h"
#include "common/pipe_text.h"
#include "common/record_file.h"

namespace {
constexpr size_t kListNameOffset = 41, kListDirOffset = 328;
constexpr size_t kFileNameOffset = 0, kDownloadsOffset = 82;
constexpr size_t kUnboundedMax = 255;
}  // namespace

FileAreaRecord FileAreaFromRecord(const uint8_t* record) {
  return {ReadCounted(record, kFileAreaRecordSize, kListNameOffset, kUnboundedMax),
          ReadCounted(record, kFileAreaRecordSize, kListDirOffset, kUnboundedMax)};
}

FileRecord FileFromRecord(const uint8_t* record) {
  return {ReadCounted(record, kFileRecordSize, kFileNameOffset, kTopFileNameMax),
          ReadU16(record + kDownloadsOffset)};
}

void RankFile(TopFiles& top, const FileRecord& file) {
  for (int j = 0; j < kTopFileSlots; ++j) {
    if (top.slots[j].downloads > file.downloads) continue;
    for (int k = kTopFileSlots - 1; k > j; --k) top.slots[k] = top.slots[k - 1];
    top.slots[j] = {file.fileName.substr(0, kTopFileNameMax), file.downloads};
    return;
  }
}

namespace {

// One area's list; false when it cannot be opened. The lists share one
// RecordFile, so its buffer is made once per scan, not once per area.
bool RankList(DiskInterface& disk, RecordFile& list, const std::string& name, TopFiles& top) {
  if (list.Open(disk, name, kFileRecordSize, "ScanFileAreas") != 0) return false;
  std::vector<uint8_t> record(kFileRecordSize);
  while (!list.AtEnd()) {
    list.Read(record.data());
    RankFile(top, FileFromRecord(record.data()));
  }
  list.Close();
  return true;
}

}  // namespace

void ScanFileAreas(Console& console, DiskInterface& disk, const std::string& dataPath,
                   const AvoidList& avoid, TopFiles& top) {
  top = TopFiles{};
  RecordFile areas;
  if (areas.Open(disk, dataPath + "FAREAS.DAT", kFileAreaRecordSize, "ScanFileAreas") != 0) {
    WritePiped(console, "|04Error accessing FAREAS.DAT. File list will be blank.", true);
    console.EndLine();
    return;
  }
  std::vector<uint8_t> record(kFileAreaRecordSize);
  RecordFile list;
  while (!areas.AtEnd()) {
    areas.Read(record.data());
    FileAreaRecord area = FileAreaFromRecord(record.data());
    if (IsAvoided(avoid, area.listName)) {
      WritePiped(console, "|05Avoiding directory: |13" + area.listName + ".FB", true);
      continue;
    }
    std::string name = area.listDir + area.listName + ".FB";
    if (!RankList(disk, list, name, top))
      WritePiped(console, "|04Error accessing " + name + " - skipping.", true);
  }
  areas.Close();
  console.EndLine();
}
