#include "board/file_scan.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/pipe_text.h"
#include "common/record_file.h"

FileAreaRecord FileAreaFromRecord(const uint8_t* record) {
  return Decode(kFileAreaLayout, record);
}

FileRecord FileFromRecord(const uint8_t* record) {
  FileRecord f = Decode(kFileLayout, record);
  f.fileName.resize(std::min(f.fileName.size(), kTopFileNameMax));
  return f;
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

// The slots' areas move with the slots: the area being scanned is the last.
void NoteRanked(ScanReport& report, int j) {
  auto& s = report.slotArea;
  auto& n = report.slotListName;
  for (int k = kTopFileSlots - 1; k > j; --k) s[k] = s[k - 1], n[k] = std::move(n[k - 1]);
  s[j] = static_cast<int64_t>(report.areas) - 1;
  n[j] = report.current.area.listName;
}

// The area the scan is done with, handed over.
void EndArea(ScanReport* report) {
  if (!report) return;
  report->inArea = false;
  if (report->onArea) report->onArea(report->current);
}

// The first record from record on whose count is least or more; end for
// none.
const uint8_t* FirstReaching(const uint8_t* record, const uint8_t* end, uint16_t least) {
  for (; record < end; record += kFileRecordSize)
    if (Get({record, kFileRecordSize}, kFileDownloads) >= least) break;
  return record;
}

// One area's list; the DOS code when it cannot be opened, else 0. RankFile's
// steps, with the name read only for a file that takes a slot: most records
// take none.
int RankList(DiskInterface& disk, RecordFile& list, const std::string& name, TopFiles& top,
             ScanReport* report) {
  if (int code = list.Open(disk, name, kFileRecordSize, "ScanFileAreas")) return code;
  // The last slot's count, kept at hand: the bytes read may alias the
  // slots, and most files are below it.
  uint16_t least = top.slots[kTopFileSlots - 1].downloads;
  for (auto files = list.NextRecords(); !files.empty(); files = list.NextRecords()) {
    if (report) report->current.files += files.size() / kFileRecordSize;
    const uint8_t* end = files.data() + files.size();
    for (const uint8_t* record = FirstReaching(files.data(), end, least); record < end;
         record = FirstReaching(record + kFileRecordSize, end, least)) {
      uint16_t downloads = Get({record, kFileRecordSize}, kFileDownloads);
      int j = RankSlot(top, downloads);
      if (j < kTopFileSlots) {
        PlaceFile(top, j, FileFromRecord(record).fileName, downloads);
        least = top.slots[kTopFileSlots - 1].downloads;
        if (report) NoteRanked(*report, j);
      }
    }
  }
  list.Close();
  return 0;
}

}  // namespace

void ScanFileAreas(Console& console, DiskInterface& disk, const std::string& dataPath,
                   const AvoidList& avoid, TopFiles& top, ScanReport* report) {
  top = TopFiles{};
  if (report) {
    auto onArea = std::move(report->onArea);
    *report = ScanReport{};
    report->onArea = std::move(onArea);
  }
  RecordFile areas;
  if (areas.Open(disk, dataPath + "FAREAS.DAT", kFileAreaRecordSize, "ScanFileAreas") != 0) {
    PassOver(console, "|04Error accessing FAREAS.DAT. File list will be blank.");
    console.EndLine();
    return;
  }
  if (report) report->areasOpened = true;
  RecordFile list;  // one buffer for every area's list
  std::vector<uint8_t> record(kFileAreaRecordSize);
  AvoidMatches matched{};
  while (!areas.AtEnd()) {
    areas.Read(record.data());
    FileAreaRecord area = FileAreaFromRecord(record.data());
    std::string name = area.listDir + area.listName + ".FB";
    if (report) {
      ++report->areas;
      report->current = {AreaOutcome::kScanned, area, name};
      report->inArea = true;
    }
    if (IsAvoided(avoid, area.listName, &matched)) {
      if (report) report->current.kind = AreaOutcome::kAvoided;
      WritePiped(console, "|05Avoiding directory: |13" + area.listName + ".FB", true);
      EndArea(report);
      continue;
    }
    if (int code = RankList(disk, list, name, top, report)) {
      if (report) report->current = {AreaOutcome::kListMissing, area, name, code};
      PassOver(console, "|04Error accessing " + name + " - skipping.");
    }
    EndArea(report);
  }
  areas.Close();
  console.EndLine();
  NoticeUnmatchedEntries(console, avoid, matched);
}
