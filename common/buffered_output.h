// An output written through one buffer: pieces are gathered until the
// buffer is full, then the buffer goes to the writer in one call. The first
// failure is kept: after it nothing more is written and every call returns
// its code, so a caller may look once, at the end. What Flush was not asked
// to write is dropped (an exception on the way out writes nothing more).
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

inline constexpr size_t kOutputBufferSize = 128 * 1024;

class BufferedOutput {
 public:
  // Writes all of bytes: 0, or the DOS code of the failure.
  using Writer = std::function<int(std::string_view bytes)>;
  explicit BufferedOutput(Writer write, size_t size = kOutputBufferSize)
      : write_(std::move(write)), size_(size) {}
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  // 0, or the code of the first write that failed so far.
  int Put(std::string_view bytes) {
    if (buffer_ && bytes.size() <= size_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      return error_;
    }
    return PutAround(bytes);
  }
  // Writes what is gathered: 0, or the first failure's code.
  int Flush();
  int Error() const { return error_; }

 private:
  int PutAround(std::string_view bytes);
  void Write(std::string_view bytes);

  Writer write_;
  size_t size_;
  std::unique_ptr<char[]> buffer_;  // made at the first piece
  size_t used_ = 0;
  int error_ = 0;
};
