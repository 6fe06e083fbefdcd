// The areas of FAREAS.DAT as the check found them, with the state of each
// list the run opened, kept small: a board may have hundreds of thousands
// of areas. A list found and read without a remark is kept as its size
// alone and looked at again when asked for; any other keeps its whole state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/file_scan.h"
#include "check/file_state.h"

class DiskInterface;

class CheckedAreas {
 public:
  explicit CheckedAreas(DiskInterface* disk = nullptr) : disk_(disk) {}

  // list: the state of the area's list, when the run opened it.
  void Add(const AreaOutcome& area, const FileState* list);
  size_t Size() const { return areas_.size(); }
  bool Empty() const { return areas_.empty(); }
  AreaOutcome operator[](size_t i) const;
  const std::string& ListName(size_t i) const { return areas_[i].listName; }
  // The state of area i's list, or nothing when the run did not open it.
  std::optional<FileState> List(size_t i) const;
  // The folders the lists are in, each once.
  const std::vector<std::string>& ListFolders() const { return dirs_; }

 private:
  struct Area {
    std::string listName;
    uint32_t dir = 0;  // into dirs_
    AreaOutcome::Kind kind = AreaOutcome::kScanned;
    bool opened = false;
    int32_t whole = -1;  // into wholeStates_, or -1 for a list found without a remark
    int openCode = 0;
    uint64_t files = 0, bytes = 0;
  };
  DiskInterface* disk_;
  std::deque<Area> areas_;  // grows without moving what it holds
  std::vector<std::string> dirs_;
  std::unordered_map<std::string, uint32_t> dirIndex_;
  std::vector<FileState> wholeStates_;
};
