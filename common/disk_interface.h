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

#include "common/dos_path.h"
#include "common/io_error.h"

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

// An entry of the host as a look at it shows it, for vornedal-check.
struct HostEntry {
  // Of what it leads to; for a link that leads nowhere kOther, on Windows
  // the kind its entry is marked as.
  FileStat::Type type = FileStat::kOther;
  bool link = false;          // a symbolic link (Windows: a link or junction)
  bool leadsNowhere = false;  // a link whose target is not there
  bool readOnly = false;      // Windows: its read-only attribute
  bool noInput = false;       // what the disk refuses to read from: a device, a socket
  uint32_t owner = 0, group = 0, mode = 0;  // POSIX, of what it leads to; mode: 07777 bits
};

struct PlanFacts;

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
  // The old file's owner, group and mode (POSIX), which the new file takes
  // where the runner may, without setuid, setgid or sticky bits.
  uint32_t owner = 0, group = 0, mode = 0;
  // What the plan found on its way, for the check to tell (plan_facts.h).
  std::shared_ptr<const PlanFacts> facts;
};

// A whole replace carried out by its caller: opened by StartReplace, given
// its content piece by piece, and put in place by Commit, as ReplaceWhole
// does. Dropped before Commit, or once a Write has failed, it leaves the
// old file as it was and nothing else behind.
class PendingReplace {
 public:
  virtual ~PendingReplace() = default;
  // 0 or the DOS code of the failed write; the first failure stands, and
  // Commit returns it.
  virtual int Write(std::string_view piece) = 0;
  virtual int Commit() = 0;  // 0 or a DOS code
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
  // whole: the replace is planned and its new file opened here, the caller
  // writes and commits it. Returns 0 or a DOS code.
  virtual int StartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) = 0;

  // StartReplace, then produce's pieces handed to put (which returns 0 or
  // the DOS code of the failed write), then Commit. A code from put or
  // produce, or an exception thrown through produce, abandons the replace
  // as a failed write does: the old file stays, the temporary goes.
  using ContentSink = std::function<int(std::string_view piece)>;
  using ContentProducer = std::function<int(const ContentSink& put)>;
  int ReplaceWholeFrom(std::string_view name, const ContentProducer& produce) {
    std::unique_ptr<PendingReplace> replace;
    if (int code = StartReplace(name, &replace)) return code;
    if (int code = produce([&](std::string_view piece) { return replace->Write(piece); }))
      return code;
    return replace->Commit();
  }

  // The plan ReplaceWhole carries out for name, followed up to the point
  // where it would write: nothing is created, changed or left open.
  virtual ReplacePlan PlanReplace(std::string_view name) = 0;

  // A program's output under name: a file there is replaced whole
  // (ReplaceWhole); a character device or FIFO standing there is written
  // into, as any tool writes to /dev/stdout or /dev/null, never replaced.
  virtual int WriteOutput(std::string_view name, std::string_view content) {
    return ReplaceWhole(name, content);
  }

  // A look at the host behind the names, for vornedal-check to tell where a
  // name leads and what stands in the way. Paths are host paths as this disk
  // forms them (Locate, ReplacePlan::host), "" the current folder; results
  // are 0 or a DOS code. A disk that shows no host of its own finds nothing.

  // Where a DOS name leads, looked up without opening anything.
  virtual ResolvedPath Locate(std::string_view name) {
    ResolvedPath r;
    r.host = name;
    return r;
  }
  // A folder's names in byte order, without "." and "..".
  virtual int ListFolder(std::string_view, std::vector<std::string>*) { return kFileNotFound; }
  // Where the link at path points: as written on POSIX, where it ends on Windows.
  virtual int ReadLink(std::string_view, std::string*) { return kFileNotFound; }
  // What stands at path, a link and what it leads to.
  virtual int LookAt(std::string_view, HostEntry*) { return kFileNotFound; }
  // 0 when the runner may use path in each way of bits ("r", "w", "x"), as
  // an open or a search by it would find.
  virtual int Permits(std::string_view, std::string_view) { return kFileNotFound; }
  // The absolute path with every link on it resolved; "" when a part is not there.
  virtual std::string RealPath(std::string_view) { return ""; }
  // The walk an open makes to name under the link rule (POSIX, as root),
  // without opening it: where and why it would stop, kNone where it goes
  // through; facts gets the link it refuses and the links it follows.
  virtual ReplacePlan::Stop WalkTo(std::string_view, PlanFacts*) { return ReplacePlan::kNone; }
};

// The program's real disk: DOS names resolved on the host (see dos_path.h).
DiskInterface& RealDisk();
