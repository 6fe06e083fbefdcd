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

int RankFile(TopFiles& top, const FileRecord& file) {
  for (int j = 0; j < kTopFileSlots; ++j) {
    if (top.slots[j].downloads > file.downloads) continue;
    for (int k = kTopFileSlots - 1; k > j; --k) top.slots[k] = top.slots[k - 1];
    top.slots[j] = {file.fileName.substr(0, kTopFileNameMax), file.downloads};
    return j;
  }
  return -1;
}

namespace {

void NoteRanked(ScanReport& report, int slot) {
  if (slot < 0) return;
  auto& s = report.slotArea;
  for (int k = kTopFileSlots - 1; k > slot; --k) s[k] = s[k - 1];
  s[slot] = static_cast<int>(report.areas.size()) - 1;
}

// One area's list; the DOS code when it cannot be opened, else 0.
int RankList(DiskInterface& disk, const std::string& name, TopFiles& top, ScanReport* report) {
  RecordFile list;
  if (int code = list.Open(disk, name, kFileRecordSize, "ScanFileAreas")) return code;
  std::vector<uint8_t> record(kFileRecordSize);
  while (!list.AtEnd()) {
    list.Read(record.data());
    int slot = RankFile(top, FileFromRecord(record.data()));
    if (report) {
      report->areas.back().files++;
      NoteRanked(*report, slot);
    }
  }
  list.Close();
  return 0;
}

}  // namespace

void ScanFileAreas(Console& console, DiskInterface& disk, const std::string& dataPath,
                   const AvoidList& avoid, TopFiles& top, ScanReport* report) {
  top = TopFiles{};
  if (report) *report = ScanReport{};
  RecordFile areas;
  if (areas.Open(disk, dataPath + "FAREAS.DAT", kFileAreaRecordSize, "ScanFileAreas") != 0) {
    WritePiped(console, "|04Error accessing FAREAS.DAT. File list will be blank.", true);
    console.EndLine();
    return;
  }
  if (report) report->areasOpened = true;
  std::vector<uint8_t> record(kFileAreaRecordSize);
  while (!areas.AtEnd()) {
    areas.Read(record.data());
    FileAreaRecord area = FileAreaFromRecord(record.data());
    std::string name = area.listDir + area.listName + ".FB";
    if (report) report->areas.push_back({AreaOutcome::kScanned, area, name});
    if (IsAvoided(avoid, area.listName)) {
      if (report) report->areas.back().kind = AreaOutcome::kAvoided;
      WritePiped(console, "|05Avoiding directory: |13" + area.listName + ".FB", true);
      continue;
    }
    if (int code = RankList(disk, name, top, report)) {
      if (report) {
        report->areas.back().kind = AreaOutcome::kListMissing;
        report->areas.back().openCode = code;
      }
      WritePiped(console, "|04Error accessing " + name + " - skipping.", true);
    }
  }
  areas.Close();
  console.EndLine();
}
