// Turns what a terminal sends (UTF-8, CSI and SS3 sequences) into PC keys:
// a CP437 character, or 0 followed by a scan code.
#pragma once

#include <deque>

class ByteSource {
 public:
  static constexpr int kTimeout = -1;
  static constexpr int kEnd = -2;
  virtual ~ByteSource() = default;
  // The next byte, waiting at most timeoutMs (-1: as long as it takes).
  virtual int Next(int timeoutMs) = 0;
};

class KeyDecoder {
 public:
  static constexpr int kBreak = -1;  // Ctrl-C as byte 3
  static constexpr int kEnd = -2;    // no more input
  static constexpr int kEscapeWaitMs = 50;

  // The next key: 0 to 255, kBreak or kEnd.
  int Next(ByteSource& in);
  void Discard() {
    pending_.clear();
    unread_ = -1;
  }

 private:
  int Decode(ByteSource& in);
  int Sequence(ByteSource& in, int introducer);
  std::deque<int> pending_;
  bool afterCr_ = false;
  int unread_ = -1;  // a byte that followed an Escape, still to decode
};

// Bytes from a file descriptor (a terminal or standard input).
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  int Next(int timeoutMs) override;

 private:
  int fd_;
};
