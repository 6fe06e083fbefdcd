#include "history/history_board.h"

#include <cstring>

#include "common/record_file.h"
#include "generator/fatal_open_error.h"
#include "generator/generator_run.h"

void FoldHistoryFile(Console& console, DiskInterface& disk, const std::string& dataPath,
                     const HistoryRecord& last, HistoryFold& fold, const RecordVisitor& visit) {
  // "Today" is the last record's date, so it is known only after a first
  // pass; the second folds the window around it.
  StartFold(fold, ParseHistoryDate(last.date()));
  RecordFile file;
  if (file.Open(disk, dataPath + kHistoryFileName, kHistoryRecordSize, "FoldHistory") != 0)
    FatalOpenError(console, kHistoryFileName);
  HistoryRecord record;
  uint64_t index = 0;
  // Days mostly come one record each, or repeated: the last date read is
  // parsed once.
  std::string lastStored, stored, iso;
  std::optional<int> day;
  bool parsed = false;
  for (auto days = file.NextRecords(); !days.empty(); days = file.NextRecords()) {
    for (size_t at = 0; at < days.size(); at += kHistoryRecordSize, ++index) {
      std::memcpy(record.bytes.data(), &days[at], kHistoryRecordSize);
      stored = record.date();
      if (!parsed || stored != lastStored) {
        day = ParseHistoryDate(stored);
        iso = day ? IsoDate(*day) : std::string();
        lastStored = stored, parsed = true;
      }
      Counters counts = RecordCounters(record);
      FoldRecord(fold, counts, day);
      if (visit) visit({index, record, stored, counts, day, iso});
    }
  }
  file.Close();
}

void LoadHistoryBoard(Console& console, DiskInterface& disk, HistoryBoard& b,
                      const RecordVisitor& visit) {
  LoadSettings(console, disk, b.settings);
  LoadSystemConfig(console, disk, b.settings.configPath(), b.system);
  // The generator's own pass: the same opens, the same end on a short file.
  HistoryTotals totals;
  SpeedBuckets speeds;
  LoadHistory(console, disk, b.system.dataPath, b.last, totals, speeds);
  FoldHistoryFile(console, disk, b.system.dataPath, b.last, b.fold, visit);
}
