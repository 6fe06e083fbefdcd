#include "history/history_board.h"

#include <cstring>

#include "board/board_steps.h"
#include "common/record_file.h"

void ReadHistoryFile(Console& console, DiskInterface& disk, const std::string& dataPath,
                     HistoryRecord& last, HistoryFold* fold, const RecordVisitor& visit) {
  RecordFile file;
  OpenHistory(console, disk, dataPath, file);
  // "Today" is the last record's date: the window around it is known before
  // the fold starts.
  FindToday(file, last);
  if (fold) StartFold(*fold, ParseHistoryDate(last.date()));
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

void LoadHistoryBoard(Console& console, DiskInterface& disk, HistoryBoard& b,
                      const RecordVisitor& visit, HistoryPass pass) {
  BoardRecords records;
  BoardWalk walk;
  walk.last = BoardStep::kHistory;
  walk.history = [&] {
    b.settings = records.settings;
    b.system = records.system;
    ReadHistoryFile(console, disk, b.system.dataPath, b.last,
                    pass == HistoryPass::kFold ? &b.fold : nullptr, visit);
  };
  WalkBoard(console, disk, records, walk);
}
