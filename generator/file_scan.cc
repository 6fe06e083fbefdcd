#include "generator/file_scan.h"

#include <utility>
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

namespace {

// The slot a file with this count takes, or kTopFileSlots for none.
int RankSlot(const TopFiles& top, uint16_t downloads) {
  if (top.slots[kTopFileSlots - 1].downloads > downloads) return kTopFileSlots;  // most files
  int j = 0;
  while (j < kTopFileSlots && top.slots[j].downloads > downloads) ++j;
  return j;
}

void PlaceFile(TopFiles& top, int j, std::string name, uint16_t downloads) {
  for (int k = kTopFileSlots - 1; k > j; --k) top.slots[k] = std::move(top.slots[k - 1]);
  top.slots[j] = {std::move(name), downloads};
}

}  // namespace

void RankFile(TopFiles& top, const FileRecord& file) {
  int j = RankSlot(top, file.downloads);
  if (j < kTopFileSlots) PlaceFile(top, j, file.fileName.substr(0, kTopFileNameMax), file.downloads);
}

namespace {

// An input passed over: its screen line, which a sysop not watching the
// screen gets as a notice.
void PassOver(Console& console, const std::string& line) {
  WritePiped(console, line, true);
  console.Notice(VisibleText(line));
}

// One area's list; false when it cannot be opened. RankFile's steps, with the
// name read only for a file that takes a slot: most records take none.
bool RankList(DiskInterface& disk, RecordFile& list, const std::string& name, TopFiles& top) {
  if (list.Open(disk, name, kFileRecordSize, "ScanFileAreas") != 0) return false;
  for (auto files = list.NextRecords(); !files.empty(); files = list.NextRecords()) {
    for (size_t at = 0; at < files.size(); at += kFileRecordSize) {
      const uint8_t* record = &files[at];
      uint16_t downloads = ReadU16(record + kDownloadsOffset);
      int j = RankSlot(top, downloads);
      if (j < kTopFileSlots) PlaceFile(top, j, FileFromRecord(record).fileName, downloads);
    }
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
    PassOver(console, "|04Error accessing FAREAS.DAT. File list will be blank.");
    console.EndLine();
    return;
  }
  RecordFile list;  // one buffer for every area's list
  std::vector<uint8_t> record(kFileAreaRecordSize);
  while (!areas.AtEnd()) {
    areas.Read(record.data());
    FileAreaRecord area = FileAreaFromRecord(record.data());
    if (IsAvoided(avoid, area.listName)) {
      WritePiped(console, "|05Avoiding directory: |13" + area.listName + ".FB", true);
      continue;
    }
    std::string name = area.listDir + area.listName + ".FB";
    if (!RankList(disk, list, name, top))
      PassOver(console, "|04Error accessing " + name + " - skipping.");
  }
  areas.Close();
  console.EndLine();
}
