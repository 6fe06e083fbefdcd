// The file system as the programs see it. Names are the DOS names the
// programs form ("C:\TG\DATA\HISTORY.DAT"); a realisation decides where they
// live. Every file the programs open, create or replace goes through here,
// so tests can swap the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// What stands under a name, as a look at the file shows it (links followed).
struct FileStat {
  enum Type { kFile, kFolder, kCharDevice, kBlockDevice, kFifo, kSocket, kOther };
  Type type = kFile;
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since 1970-01-01 UTC, past 2038 on every host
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

  // A program's output under name: a file there is replaced whole
  // (ReplaceWhole); a character device or FIFO standing there is written
  // into, as any tool writes to /dev/stdout or /dev/null, never replaced.
  virtual int WriteOutput(std::string_view name, std::string_view content) {
    return ReplaceWhole(name, content);
  }
};

// The program's real disk: DOS names resolved on the host (see dos_path.h).
DiskInterface& RealDisk();
