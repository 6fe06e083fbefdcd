#include "history/history_board.h"

#include <cstring>

#include "common/record_file.h"
#include "board/fatal_open_error.h"
#include "generator/generator_run.h"

void FoldHistoryFile(Console& console, DiskInterface& disk, const std::string& dataPath,
                     const HistoryRecord& last, HistoryFold* fold, const RecordVisitor& visit) {
  // "Today" is the last record's date, so it is known only after a first
  // pass; the second folds the window around it.
  if (fold) StartFold(*fold, ParseHistoryDate(last.date()));
  RecordFile file;
  if (file.Open(disk, dataPath + kHistoryFileName, kHistoryRecordSize, "FoldHistory") != 0)
    FatalOpenError(console, kHistoryFileName);
  uint64_t index = 0;
  // Days mostly come one record each, or repeated: a date field stored
  // as the one before it is read and parsed once.
  constexpr size_t kDateBytes = 1 + history_field::kDate.capacity;  // its length, its characters
  static_assert(history_field::kDate.offset == 0);
  std::array<uint8_t, kDateBytes> lastField{};
  std::string stored, iso;
  std::optional<int> day;
  bool parsed = false;
  for (auto days = file.NextRecords(); !days.empty(); days = file.NextRecords()) {
    for (size_t at = 0; at < days.size(); at += kHistoryRecordSize, ++index) {
      // Read where it lies in the file's buffer.
      std::span<const uint8_t> record = days.subspan(at, kHistoryRecordSize);
      bool newDate = !parsed || std::memcmp(lastField.data(), record.data(), kDateBytes) != 0;
      if (newDate) {
        stored = Get(record, history_field::kDate);
        day = ParseHistoryDate(stored);
        iso = day ? IsoDate(*day) : std::string();
        std::memcpy(lastField.data(), record.data(), kDateBytes);
        parsed = true;
      }
      RecordFields fields = ReadRecordFields(record);
      if (fold && index == 0) fold->firstDate = stored, fold->firstDay = day;
      if (fold) FoldRecord(*fold, CountersOf(fields), day);
      if (visit) visit({index, record, stored, fields, day, iso, newDate});
    }
  }
  file.Close();
}

namespace {

// "Today" needs only the last record. Where the disk tells the size of a
// file of whole records, that record is read at once, so decades of
// records are read once and not twice; false sends the run to the
// generator's own pass, which ends on a cut record or a failed open as
// vornedal does.
bool ReadLastRecord(DiskInterface& disk, const std::string& dataPath, HistoryRecord& last) {
  std::string name = dataPath + kHistoryFileName;
  FileStat st;
  if (disk.Stat(name, &st) != 0 || st.type != FileStat::kFile || st.size == 0 ||
      st.size % kHistoryRecordSize != 0)
    return false;
  RecordFile file;
  if (file.Open(disk, name, kHistoryRecordSize, "LoadHistory") != 0) return false;
  file.SeekRecord(st.size / kHistoryRecordSize - 1);
  file.Read(last.bytes.data());
  file.Close();
  return true;
}

}  // namespace

void LoadHistoryBoard(Console& console, DiskInterface& disk, HistoryBoard& b,
                      const RecordVisitor& visit, HistoryPass pass) {
  LoadSettings(console, disk, b.settings);
  LoadSystemConfig(console, disk, b.settings.configPath(), b.system);
  // The generator's own opens; its pass where the last record is not found at once.
  if (!ReadLastRecord(disk, b.system.dataPath, b.last)) {
    HistoryTotals totals;
    SpeedBuckets speeds;
    LoadHistory(console, disk, b.system.dataPath, b.last, totals, speeds);
  }
  FoldHistoryFile(console, disk, b.system.dataPath, b.last,
                  pass == HistoryPass::kFold ? &b.fold : nullptr, visit);
}
