// Record files and text files over the DiskInterface. Reads go through one
// buffer, so a record costs no system call of its own; a failure throws
// IoError with the step and the file's name as its location.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/disk_interface.h"

class BufferedInput {
 public:
  static constexpr size_t kMaxSpan = 4096;  // the largest record served in place

  // The buffer comes with the first read, so a file only written never has
  // one, and is kept from one file to the next, so a scan of many small files
  // allocates it once. A failed read names the step and the file's name.
  void Attach(std::unique_ptr<DiskFile> file, std::string_view step, std::string_view name);
  // True when no byte is left; throws on a read error.
  bool AtEnd() { return pos_ == len_ && !Fill(); }
  // Copies up to n bytes; returns how many there were.
  size_t Take(uint8_t* out, size_t n);
  // The next n bytes (n at most kMaxSpan) in place, consumed; nullptr when
  // fewer are left. Valid until the next call on this input.
  const uint8_t* Next(size_t n) {
    if (len_ - pos_ < n) return NextAfterFill(n);
    pos_ += n;
    return buf_.get() + pos_ - n;
  }
  int PeekByte();  // -1 at the end
  size_t Buffered() const { return len_ - pos_; }  // bytes read ahead, not yet consumed
  void Skip(size_t n = 1) { pos_ += n; }           // at most Buffered()
  void Reset();    // forget buffered bytes (after a seek)
  // The file's size as its open found it: once that much is read, the end
  // is there without a read that finds it; -1 to read on until a read
  // brings nothing. pos: where the file is now, after a seek.
  void SetLimit(int64_t size) { limit_ = size; }
  void SetFilePosition(uint64_t pos) { fromFile_ = pos; }
  DiskFile* File() { return file_.get(); }
  const std::string& Where() const { return where_; }
  [[noreturn]] void Fail(int code) const;
  void Close();

 private:
  struct FreeAligned {
    void operator()(uint8_t* p) const;
  };
  bool Fill();
  void Allocate(size_t room);
  const uint8_t* NextAfterFill(size_t n);
  std::unique_ptr<DiskFile> file_;
  std::string where_;
  // kMaxSpan bytes of room, then the reads: a partial record left over is
  // moved in front of the read position, so every read lands on a page
  // boundary (a misaligned destination makes the kernel's copy several
  // times slower on some CPUs).
  std::unique_ptr<uint8_t[], FreeAligned> buf_;
  size_t room_ = 0;  // bytes a read may bring: 4 KiB at first, then 128 KiB
  size_t pos_ = 0, len_ = 0;
  int64_t limit_ = -1;
  uint64_t fromFile_ = 0;  // where the next read starts in the file
};

class RecordFile {
 public:
  // Opens an existing file for reading and writing (never created here).
  // Returns 0 or the DOS code of the failure; does not throw.
  int Open(DiskInterface& disk, std::string_view name, size_t recordSize, std::string_view step);
  // Creates the file, emptying one of that name; throws on failure.
  void Create(DiskInterface& disk, std::string_view name, size_t recordSize, std::string_view step);

  bool AtEnd() {
    readAhead_ = true;
    return in_.AtEnd();
  }
  // The next record whole, or IoError 100. A last record that comes short
  // in a file that has grown since it was opened (a list the board appends
  // to while it is read) is read on to the file's new size, a few times,
  // before it counts as cut.
  void Read(uint8_t* record);
  // The records that follow in place, as many as the buffer holds whole:
  // at least one, none at the end, IoError 100 for an incomplete one (read
  // on as Read does). Valid until the next call; records of at most
  // BufferedInput::kMaxSpan bytes.
  std::span<const uint8_t> NextRecords();
  void Write(const uint8_t* record);  // at the current position
  void SeekRecord(uint64_t n);
  void Close();
  // The file's size in bytes as the disk told it at the open; -1 unknown.
  int64_t OpenedSize() const { return openedSize_; }

 private:
  // True when the file grew since it was opened and tries is below the
  // bound: the short record may be the board's write still on its way.
  bool MayReadOn(int tries);

  BufferedInput in_;
  size_t size_ = 0;
  int64_t openedSize_ = -1;  // as the disk said at the open; -1 unknown
  uint64_t record_ = 0;      // the current position, in records
  bool readAhead_ = false;  // the disk stands past it, at the end of the buffer
};

// A text file read line by line: a line ends with CR, CR LF or a lone LF;
// byte 26 ends the file.
class TextReader {
 public:
  int Open(DiskInterface& disk, std::string_view name, std::string_view step);
  bool AtEnd();
  // The next line without its end, cut to maxChars; the rest of the line is skipped.
  std::string ReadLine(size_t maxChars);
  void Close();

 private:
  BufferedInput in_;
};
