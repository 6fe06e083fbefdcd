// A disk held in memory, for tests and fuzz targets: files by DOS name, found
// without regard to case of a to z, with "\" or "/" between components and a
// drive ("C:") as just another folder. The current directory is the root.
// Faults come on cue: the Nth operation fails, or reads or writes fail once a
// number of bytes has gone through, each with the DOS code a test chooses.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/disk_interface.h"
#include "common/disk_realisation.h"

class MemoryDisk : public DiskRealisation {
 public:
  MemoryDisk() = default;
  // A copy has files of its own, with the same bytes and faults.
  MemoryDisk(const MemoryDisk& other);
  MemoryDisk& operator=(const MemoryDisk& other);

  // Puts a file, replacing one of that name; the folders on its way appear.
  void Put(std::string_view name, std::string_view content);
  // A folder and the folders on its way.
  void AddFolder(std::string_view name);
  // A read-only file opens for reading only and cannot be created or replaced.
  void SetReadOnly(std::string_view name, bool readOnly = true);
  // A file's time as Stat gives it (seconds since 1970 UTC; 0 until set).
  void SetModified(std::string_view name, int64_t seconds);
  // Removes a file, or a folder with everything in it.
  void Remove(std::string_view name);

  // A file's bytes; nothing for a missing file or a folder.
  std::optional<std::string> Content(std::string_view name) const;
  // Every file and folder (folders end in "\"), in upper case, sorted.
  std::vector<std::string> Entries() const;

  // Faults. Operations are the calls of both interfaces (opens, creates,
  // replaces; reads, writes, seeks, closes), counted from 1 since the disk
  // was made. A limit of bytes counts the bytes moved by reads (or writes,
  // whole replaces included) of files of that name, or of every file when
  // name is empty; the read or write that crosses it moves the bytes below
  // the limit, then fails, and so does every one after it. A whole replace
  // that fails this way gives its bytes back.
  void FailOperation(uint64_t n, int code);
  void FailReadsAfter(uint64_t bytes, int code, std::string_view name = {});
  void FailWritesAfter(uint64_t bytes, int code, std::string_view name = {});
  void ClearFaults();
  // Reads that stop short, as a pipe or a network share may: each brings at
  // most bytes (0: as many as asked for).
  void ShortReads(size_t bytes) { shortReads_ = bytes; }
  // A file that grows while it is read, as a list the board appends to:
  // each read of a file of that name first appends the next of pieces to it
  // (an empty piece: nothing yet), until they run out.
  void GrowOnReads(std::string_view name, std::vector<std::string> pieces);
  uint64_t Operations() const { return operations_; }

 protected:
  int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int DoStat(std::string_view name, FileStat* out) override;  // an operation, as an open is
  int DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) override;
  int DoReplaceWhole(std::string_view name, std::string_view content) override;
  // One operation, as ReplaceWhole; the byte limit counts its pieces.
  int DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override;
  // The memory disk's own decision, which its ReplaceWhole carries out; a
  // plan is no operation, so it moves no fault's count.
  ReplacePlan DoPlanReplace(std::string_view name) override;
  // The host is the disk itself: its paths are its names in upper case,
  // joined by "\"; it has no links, and a look is no operation.
  ResolvedPath DoLocate(std::string_view name) override;
  int DoListFolder(std::string_view folder, std::vector<std::string>* names) override;
  int DoReadLink(std::string_view path, std::string* target) override;
  int DoLookAt(std::string_view path, HostEntry* out) override;
  int DoPermits(std::string_view path, std::string_view bits) override;
  std::string DoRealPath(std::string_view path) override;

 private:
  friend class MemoryDiskFile;
  friend class MemoryReplace;
  struct Node {
    std::string bytes;
    bool readOnly = false;
    int64_t modified = 0;
  };
  struct ByteLimit {
    bool on = false;
    uint64_t limit = 0, done = 0;
    int code = 0;
    std::string name;  // a key; empty for every file
  };
  // Counts an operation: 0, or the code of the fault due now.
  int Operation();
  // How many of n bytes of the file key may move; sets *code when the
  // limit stops some or all of them.
  static size_t Allow(ByteLimit& limit, const std::string& key, size_t n, int* code);
  int Open(std::string_view name, bool write, bool create, std::unique_ptr<DiskFile>* out);
  // 0 when the folder that would hold key is there, else kPathNotFound.
  int CheckParent(const std::string& key) const;
  // The code of a look at key, which is no file and no folder.
  int Missing(const std::string& key) const;

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::set<std::string> folders_;  // not the root, which is always there
  ByteLimit reads_, writes_;
  size_t shortReads_ = 0;
  std::string growing_;  // a key
  std::vector<std::string> growth_;
  uint64_t operations_ = 0, failAt_ = 0;
  int failCode_ = 0;
};
