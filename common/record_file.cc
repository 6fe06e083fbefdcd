#include "common/record_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "common/io_error.h"

namespace {
// As large as most lists, so one read and the one that finds the end take a whole one.
constexpr size_t kBufferSize = 128 * 1024;
constexpr size_t kFirstRead = 4096;  // most files the programs read are smaller
// A record the board is appending comes whole within a moment: read on this
// many times, a millisecond apart, before a short one counts as cut.
constexpr int kReadOnTries = 20;

std::string Where(std::string_view step, std::string_view name) {
  return std::string(step) + " " + std::string(name);
}
}  // namespace

void BufferedInput::FreeAligned::operator()(uint8_t* p) const {
  ::operator delete[](p, std::align_val_t(kMaxSpan));
}

void BufferedInput::Attach(std::unique_ptr<DiskFile> file, std::string_view step,
                           std::string_view name) {
  file_ = std::move(file);
  // In the room of the last file's: a scan of a thousand lists builds it
  // without an allocation each.
  where_.assign(step);
  where_ += ' ';
  where_ += name;
  limit_ = -1;
  fromFile_ = 0;
  Reset();
}

void BufferedInput::Allocate(size_t room) {
  buf_.reset(static_cast<uint8_t*>(::operator new[](kMaxSpan + room, std::align_val_t(kMaxSpan))));
  room_ = room;
}

void BufferedInput::Fail(int code) const { throw IoError(code, where_); }

// Only ever called with less than kMaxSpan bytes left unread. A read that
// filled the first, small buffer says the file is a large one: from then on
// the buffer has its full size, for this file and every later one.
bool BufferedInput::Fill() {
  if (!buf_) Allocate(kFirstRead);
  size_t left = len_ - pos_;
  if (len_ - kMaxSpan == room_ && room_ < kBufferSize) {
    uint8_t carried[kMaxSpan];
    std::memcpy(carried, buf_.get() + pos_, left);
    Allocate(kBufferSize);
    std::memcpy(buf_.get() + kMaxSpan - left, carried, left);
  } else {
    std::memmove(buf_.get() + kMaxSpan - left, buf_.get() + pos_, left);
  }
  pos_ = kMaxSpan - left;
  len_ = kMaxSpan;
  if (limit_ >= 0 && fromFile_ >= static_cast<uint64_t>(limit_)) return false;
  long got = file_->Read(buf_.get() + kMaxSpan, room_);
  if (got < 0) Fail(static_cast<int>(-got));
  len_ += got;
  fromFile_ += static_cast<uint64_t>(got);
  // Grown since the open: read on until a read brings nothing.
  if (limit_ >= 0 && fromFile_ > static_cast<uint64_t>(limit_)) limit_ = -1;
  return got > 0;
}

size_t BufferedInput::Take(uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    if (pos_ == len_ && !Fill()) break;
    size_t k = std::min(n - done, len_ - pos_);
    std::memcpy(out + done, buf_.get() + pos_, k);
    pos_ += k;
    done += k;
  }
  return done;
}

const uint8_t* BufferedInput::NextAfterFill(size_t n) {
  while (len_ - pos_ < n)
    if (!Fill()) return nullptr;
  const uint8_t* p = buf_.get() + pos_;
  pos_ += n;
  return p;
}

int BufferedInput::PeekByte() {
  if (AtEnd()) return -1;
  return buf_[pos_];
}

void BufferedInput::Reset() { pos_ = len_ = kMaxSpan; }

void BufferedInput::Close() {
  if (!file_) return;
  int code = file_->Close();
  file_.reset();
  if (code) Fail(code);
}

int RecordFile::Open(DiskInterface& disk, std::string_view name, size_t recordSize,
                     std::string_view step) {
  std::unique_ptr<DiskFile> f;
  int code = disk.OpenExisting(name, &f);
  if (code) return code;
  openedSize_ = f->Size();
  in_.Attach(std::move(f), step, name);
  in_.SetLimit(openedSize_);
  size_ = recordSize;
  record_ = 0;
  readAhead_ = false;
  return 0;
}

void RecordFile::Create(DiskInterface& disk, std::string_view name, size_t recordSize,
                        std::string_view step) {
  std::unique_ptr<DiskFile> f;
  int code = disk.Create(name, &f);
  if (code) throw IoError(code, Where(step, name));
  in_.Attach(std::move(f), step, name);
  size_ = recordSize;
  openedSize_ = -1;
  record_ = 0;
  readAhead_ = false;
}

bool RecordFile::MayReadOn(int tries) {
  if (tries >= kReadOnTries || openedSize_ < 0) return false;
  int64_t now = in_.File()->Size();
  if (now <= openedSize_) return false;
  in_.SetLimit(-1);
  if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void RecordFile::Read(uint8_t* record) {
  readAhead_ = true;
  size_t got = in_.Take(record, size_);
  for (int tries = 0; got != size_ && MayReadOn(tries); ++tries)
    got += in_.Take(record + got, size_ - got);
  if (got != size_) in_.Fail(kDiskReadError);
  ++record_;
}

std::span<const uint8_t> RecordFile::NextRecords() {
  readAhead_ = true;
  const uint8_t* first = in_.Next(size_);
  // The file has just ended: no second read, unless it is still growing.
  for (int tries = 0; !first && in_.Buffered() && MayReadOn(tries); ++tries)
    first = in_.Next(size_);
  if (!first) {
    if (in_.Buffered()) in_.Fail(kDiskReadError);
    return {};
  }
  size_t count = 1 + in_.Buffered() / size_;
  in_.Skip((count - 1) * size_);
  record_ += count;
  return {first, count * size_};
}

void RecordFile::Write(const uint8_t* record) {
  if (readAhead_) SeekRecord(record_);
  in_.SetLimit(-1);  // written to, the file is no longer the one the open measured
  long put = in_.File()->Write(record, size_);
  if (put < 0) in_.Fail(static_cast<int>(-put));
  ++record_;
}

void RecordFile::SeekRecord(uint64_t n) {
  int code = in_.File()->Seek(n * size_);
  if (code) in_.Fail(code);
  in_.Reset();
  in_.SetFilePosition(n * size_);
  record_ = n;
  readAhead_ = false;
}

void RecordFile::Close() { in_.Close(); }

int TextReader::Open(DiskInterface& disk, std::string_view name, std::string_view step) {
  std::unique_ptr<DiskFile> f;
  int code = disk.OpenForReading(name, &f);
  if (code) return code;
  in_.Attach(std::move(f), step, name);
  return 0;
}

bool TextReader::AtEnd() {
  int c = in_.PeekByte();
  return c < 0 || c == 26;
}

std::string TextReader::ReadLine(size_t maxChars) {
  std::string line;
  for (;;) {
    int c = in_.PeekByte();
    if (c < 0 || c == 26) return line;
    in_.Skip();
    if (c == '\n') return line;
    if (c == '\r') {
      if (in_.PeekByte() == '\n') in_.Skip();
      return line;
    }
    if (line.size() < maxChars) line.push_back(static_cast<char>(c));
  }
}

void TextReader::Close() { in_.Close(); }
