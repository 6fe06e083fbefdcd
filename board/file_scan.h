// The ten most downloaded files of every file area that is not avoided.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/avoid_list.h"
#include "common/record_layout.h"

class Console;
class DiskInterface;

inline constexpr int kTopFileSlots = 10;
inline constexpr size_t kTopFileNameMax = 12;

// One area of FAREAS.DAT.
struct FileAreaRecord {
  std::string listName;  // the .FB file's name without extension
  std::string listDir;   // its directory, with its own trailing backslash
};
inline constexpr auto kFileAreaLayout = MakeLayout<FileAreaRecord>(
    411, Bind(CountedField{"listName", 41, kUnboundedText}, &FileAreaRecord::listName),
    Bind(CountedField{"listDir", 328, kUnboundedText}, &FileAreaRecord::listDir));
static_assert(FieldsFit(kFileAreaLayout));
inline constexpr size_t kFileAreaRecordSize = kFileAreaLayout.size;
FileAreaRecord FileAreaFromRecord(const uint8_t* record);

// One file of an area's .FB list.
struct FileRecord {
  std::string fileName;  // as read by FileFromRecord, its first 12 characters
  uint16_t downloads = 0;
};
inline constexpr U16Field kFileDownloads{"downloads", 82};
inline constexpr auto kFileLayout = MakeLayout<FileRecord>(
    145, Bind(CountedField{"fileName", 0, 81}, &FileRecord::fileName),
    Bind(kFileDownloads, &FileRecord::downloads));
static_assert(FieldsFit(kFileLayout));
inline constexpr size_t kFileRecordSize = kFileLayout.size;
FileRecord FileFromRecord(const uint8_t* record);

struct TopFileSlot {
  std::string name;
  uint16_t downloads = 0;
};

// Slot 0 is rank 1. Highest count first; among equal counts the file read
// later stands first. An empty slot counts 0.
struct TopFiles {
  std::array<TopFileSlot, kTopFileSlots> slots;
};

void RankFile(TopFiles& top, const FileRecord& file);

// What the scan did with each area, for a reader who wants to know why the
// ranking came out as it did (vornedal-check). The run itself keeps none,
// and neither does the report: each area goes to onArea once the scan is
// done with it, so a board of any size costs no more than one area.
struct AreaOutcome {
  enum Kind : uint8_t { kScanned, kAvoided, kListMissing } kind = kScanned;
  FileAreaRecord area;
  std::string listFile;  // the name the .FB list is opened by
  int openCode = 0;      // the DOS code of a list that could not be opened
  uint64_t files = 0;    // records ranked from the list
};
struct ScanReport {
  bool areasOpened = false;
  uint64_t areas = 0;  // the areas read so far, the one being scanned among them
  // The area being scanned, while inArea: where a failed read stops the run.
  AreaOutcome current;
  bool inArea = false;
  std::function<void(const AreaOutcome&)> onArea;
  std::array<int64_t, kTopFileSlots> slotArea;  // the area of each slot's file, from 0, or -1
  std::array<std::string, kTopFileSlots> slotListName;  // that area's list name
  ScanReport() { slotArea.fill(-1); }
};

// Walks dataPath + "FAREAS.DAT" and every list not avoided. Missing files are
// reported on screen and passed over; there is no limit on the number of
// areas or files.
void ScanFileAreas(Console& console, DiskInterface& disk, const std::string& dataPath,
                   const AvoidList& avoid, TopFiles& top, ScanReport* report = nullptr);
