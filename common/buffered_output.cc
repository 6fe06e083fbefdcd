#include "common/buffered_output.h"

#include <algorithm>

void BufferedOutput::Write(std::string_view bytes) {
  if (!error_ && !bytes.empty()) error_ = write_(bytes);
}

// A piece that does not fit: the buffer is filled and written; a piece of a
// whole buffer or more finding it empty goes out as it is, uncopied.
int BufferedOutput::PutAround(std::string_view bytes) {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(size_);
  while (!bytes.empty()) {
    if (used_ == 0 && bytes.size() >= size_) {
      Write(bytes);
      break;
    }
    size_t n = std::min(bytes.size(), size_ - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
    if (used_ == size_) Flush();
  }
  return error_;
}

int BufferedOutput::Flush() {
  Write(std::string_view(buffer_.get(), used_));
  used_ = 0;
  return error_;
}
