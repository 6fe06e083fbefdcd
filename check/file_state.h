// What stands on the host under a DOS name the run opened, told the way a
// sysop fixes it: which part of the path is missing and where it was looked
// for, whose permission keeps the run out, which record is cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileState {
  enum Kind {
    kFound,
    kMissing,
    kNoAccess,        // there, but not openable the way the run opens it
    kFolderInTheWay,  // a folder stands where the file should be
    kCutShort,        // the run's read of an incomplete record fails
    kReadFailed,      // any other failed read
    kOpenFailed,      // any other failed open
    kWouldBlock,      // a FIFO: the run would wait there for a writer
  } kind = kFound;
  std::string dosName;   // as the run formed it
  std::string host;      // the host path it maps to
  std::string realHost;  // where that path ends up after links, when different
  int code = 0;          // the DOS code of the failure
  uint64_t bytes = 0;
  uint64_t recordSize = 0;  // 0 for a text file
  uint64_t records = 0;     // whole records the run reads
  uint64_t cutAt = 0;       // the byte the incomplete record starts at
  std::string missingPart, lookedIn;
  std::vector<std::string> hints;  // what is wrong and what to change, one line each
  std::string runSays;             // the screen line of a run that passes the file over
};

// What the check says of a name that holds a NUL (disk_realisation.h).
inline constexpr char kNulInNameWords[] =
    "the name holds a NUL, shown as <00>: no file has such a name, so the run takes it for a "
    "path not found";

// How the run reads a file.
struct FileUse {
  size_t recordSize = 0;         // 0 for a text file, opened for reading only
  bool firstRecordOnly = false;  // VORNEDAL.CFG and CONFIG.TG
};

class DiskInterface;

// openCode: the open's result; readCode: the code of a read of this file
// that failed, else 0. What stands there is looked at on disk.
FileState DescribeFile(DiskInterface& disk, const std::string& dosName, const FileUse& use,
                       int openCode, int readCode);

// True when the name stands for a FIFO, whose open or read waits for a
// writer that may never come.
bool StandsAsFifo(DiskInterface& disk, std::string_view dosName);

// Where a DOS name leads on this host, for the hints, which speak in the
// host's words (file_state-posix.cc, file_state-win32.cc). there: the disk
// sees an entry under the name.
struct HostPlace {
  std::string host, realHost;         // see FileState
  std::string missingPart, lookedIn;  // where a missing name went wrong
  bool unlisted = false;              // a folder on the way cannot be listed (POSIX)
  bool device = false;                // the name would open a DOS device (Windows)
  std::vector<std::string> refused;   // why the run refuses what is there: a link, a device (POSIX)
};
HostPlace PlaceOf(DiskInterface& disk, const std::string& dosName, bool there);
// A name looked up in a folder that cannot be listed.
std::vector<std::string> UnlistedHints(DiskInterface& disk, const HostPlace& place);
// A file there that the run may not open as it opens it.
std::vector<std::string> NoAccessHints(DiskInterface& disk, const HostPlace& place, bool readOnly);
// A file on a disk that takes no writes.
std::string WriteProtectedHint();

// The part of the path where a missing name went wrong: a drive without its
// entry beside VORNEDAL.CFG, a link that points nowhere, a file standing as a
// folder, a folder that cannot be searched. Shared with the bulletin's folder.
std::vector<std::string> WhyMissing(DiskInterface& disk, const std::string& missingPart,
                                    const std::string& lookedIn);

// What the run's reads of an opened file came to: whole records, a record
// cut short, another failed read.
void NoteRead(FileState* f, const FileUse& use, int readCode);

// The folder a host path names, "" standing for the current one, as shown.
std::string ShownFolder(const std::string& folder);
