#include "check/checked_areas.h"

void CheckedAreas::Add(const AreaOutcome& a, const FileState* list) {
  Area k;
  k.listName = a.area.listName;
  auto [it, added] = dirIndex_.try_emplace(a.area.listDir, static_cast<uint32_t>(dirs_.size()));
  if (added) dirs_.push_back(a.area.listDir);
  k.dir = it->second;
  k.kind = a.kind;
  k.openCode = a.openCode;
  k.files = a.files;
  k.opened = list != nullptr;
  if (list) {
    bool plain = list->kind == FileState::kFound && list->hints.empty() && list->runSays.empty() &&
                 list->code == 0 && disk_ && list->dosName == a.listFile;
    if (plain) {
      k.bytes = list->bytes;
    } else {
      k.whole = static_cast<int32_t>(wholeStates_.size());
      wholeStates_.push_back(*list);
    }
  }
  areas_.push_back(std::move(k));
}

AreaOutcome CheckedAreas::operator[](size_t i) const {
  const Area& k = areas_[i];
  FileAreaRecord record{k.listName, dirs_[k.dir]};
  std::string listFile = record.listDir + record.listName + ".FB";
  return {k.kind, std::move(record), std::move(listFile), k.openCode, k.files};
}

std::optional<FileState> CheckedAreas::List(size_t i) const {
  const Area& k = areas_[i];
  if (!k.opened) return std::nullopt;
  if (k.whole >= 0) return wholeStates_[k.whole];
  FileUse use{kFileRecordSize, false};
  FileState f = DescribeFile(*disk_, dirs_[k.dir] + k.listName + ".FB", use, 0, 0);
  // What the run read, whatever the file holds now.
  f.kind = FileState::kFound;
  f.bytes = k.bytes;
  f.records = k.bytes / kFileRecordSize;
  f.hints.clear();
  return f;
}
