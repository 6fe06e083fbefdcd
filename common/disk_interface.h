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

// What stands under a name, looked at without opening it.
struct DiskEntry {
  enum Type { kFile, kFolder, kFifo, kOther } type = kFile;
  uint64_t size = 0;  // of a file
};

class DiskInterface {
 public:
  virtual ~DiskInterface() = default;

  // Opens an existing file for reading and writing; never creates one, so a
  // read-only file cannot be opened. Returns 0 or a DOS code.
  virtual int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Opens an existing file for reading only (text files).
  virtual int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Creates a file, emptying one of that name. Returns 0 or a DOS code.
  virtual int Create(std::string_view name, std::unique_ptr<DiskFile>* out) = 0;

  // Puts content under name as one step: a reader sees the old file or the
  // new one, never a part; on failure the old file stays as it was and nothing
  // else is left behind. Returns 0 or a DOS code.
  virtual int ReplaceWhole(std::string_view name, std::string_view content) = 0;

  // What stands under name, where links lead, found without opening it:
  // 0 with *out filled, or the DOS code of why nothing can be seen there.
  virtual int LookAt(std::string_view name, DiskEntry* out) = 0;
};

// The program's real disk: DOS names resolved on the host (see dos_path.h).
DiskInterface& RealDisk();
