// The file system as the programs see it. Names are the DOS names the
// programs form ("C:\TG\DATA\HISTORY.DAT"); a realisation decides where they
// live. Every file the programs open, create or replace goes through here,
// so tests can swap the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What stands under a name, as a look at the file shows it (links followed).
struct FileStat {
  enum Type { kFile, kFolder, kCharDevice, kBlockDevice, kFifo, kSocket, kOther };
  Type type = kFile;
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since 1970-01-01 UTC, past 2038 on every host
  // The file itself, whatever names lead to it: two names with the same
  // pair are one file. Both 0 where the disk cannot tell.
  uint64_t volume = 0, fileId = 0;
};

// An open file. Results are byte counts, or a negative DOS code on failure.
class DiskFile {
 public:
  virtual ~DiskFile() = default;
  virtual long Read(uint8_t* buf, size_t n) = 0;
  // Writes all n bytes or fails; a short write is a failure (-101).
  virtual long Write(const uint8_t* buf, size_t n) = 0;
  virtual int Seek(uint64_t pos) = 0;  // 0 or a DOS code
  virtual int Close() = 0;             // 0 or a DOS code; the file is closed either way
  // The file's size now, in bytes, or -1 where the disk cannot tell.
  virtual int64_t Size() { return -1; }
};

// What a whole replace of a name would do, found out without writing. The
// replace carries out this same plan, so what vornedal-check reports of the
// bulletin and what the run does are one decision.
struct ReplacePlan {
  // Why the replace would stop; kNone when it would go through.
  enum Stop {
    kNone,
    kNameHoldsNul,       // the name holds a NUL, so names no file (disk_realisation.h)
    kFolderMissing,      // a part of the way is not there: missingPart, lookedIn
    kFolderUnlisted,     // a folder on the way cannot be listed or searched: lookedIn
    kLinkRefused,        // a link the rule does not follow: link, pointsTo, linkOwner
    kLinkLoop,           // links that lead round in a circle: link
    kNotAFile,           // something else stands under the name: what ("a FIFO", ...)
    kOldNotWritable,     // the runner may not write the old file: owner, mode
    kFolderNotWritable,  // no new file can be made in the folder: folder
    kFolderAppendOnly,   // the folder takes new names but gives none up: folder
    kStickyFolder,       // a sticky folder, and the old file is another user's: owner
    kDeviceName,         // Windows: the name would open a DOS device
    kOther,              // any other failure: code says which
  };
  std::string name;      // the DOS name
  std::string host;      // the host path the name maps to
  std::string writesTo;  // where the new file goes: host, or where the links there lead
  std::string folder;    // the host folder the new file is made in ("" the current one)
  int code = 0;          // the DOS code the replace would end with, or 0
  Stop stop = kNone;
  bool exists = false;  // an old file is there to be replaced
  // The facts behind a stop, each set only where its stop says.
  std::string missingPart, lookedIn;
  std::string link, pointsTo;
  uint32_t linkOwner = 0;
  std::string what;
  // The old file's owner, group and mode (POSIX), which the new file takes
  // where the runner may, without setuid, setgid or sticky bits.
  uint32_t owner = 0, group = 0, mode = 0;
  // What the replace does on its way, one line each, in order: the folders
  // it opens, the links it follows, the temporary file, what it sets.
  std::vector<std::string> steps;
};

class DiskInterface {
 public:
  virtual ~DiskInterface() = default;

  // Opens an existing file for reading and writing; never creates one, so a
  // read-only file cannot be opened. Returns 0 or a DOS code.
  virtual int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Opens an existing file for reading only (text files).
  virtual int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Looks at what stands under name without opening it. Returns 0 or a DOS
  // code (kFileNotFound for nothing there).
  virtual int Stat(std::string_view name, FileStat* out) = 0;

  // Creates a file, emptying one of that name. Returns 0 or a DOS code.
  virtual int Create(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Puts content under name as one step: a reader sees the old file or the
  // new one, never a part; on failure the old file stays as it was and nothing
  // else is left behind. Returns 0 or a DOS code.
  virtual int ReplaceWhole(std::string_view name, std::string_view content) = 0;

  // ReplaceWhole of content made while it is written, so it is never held
  // whole: produce hands it over piece by piece to put, which returns 0 or
  // the DOS code of the failed write. A code from put or produce, or an
  // exception thrown through produce, abandons the replace as a failed
  // write does: the old file stays, the temporary goes.
  using ContentSink = std::function<int(std::string_view piece)>;
  using ContentProducer = std::function<int(const ContentSink& put)>;
  virtual int ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) = 0;

  // The plan ReplaceWhole carries out for name, followed up to the point
  // where it would write: nothing is created, changed or left open.
  virtual ReplacePlan PlanReplace(std::string_view name) = 0;

  // A program's output under name: a file there is replaced whole
  // (ReplaceWhole); a character device or FIFO standing there is written
  // into, as any tool writes to /dev/stdout or /dev/null, never replaced.
  virtual int WriteOutput(std::string_view name, std::string_view content) {
    return ReplaceWhole(name, content);
  }
};

// The program's real disk: DOS names resolved on the host (see dos_path.h).
DiskInterface& RealDisk();
