// Turns what a terminal sends (UTF-8, CSI and SS3 sequences, Alt as an
// Escape together with a key) into PC keys: a CP437 character, or 0 followed
// by a scan code.
#pragma once

#include <deque>

class ByteSource {
 public:
  static constexpr int kTimeout = -1;
  static constexpr int kEnd = -2;
  virtual ~ByteSource() = default;
  // The next byte, waiting at most timeout_ms (-1: as long as it takes; 0:
  // only a byte that is already there).
  virtual int Next(int timeout_ms) = 0;
};

// Where the bytes come from. A terminal has an Alt key and a Ctrl-J; keys
// scripted on standard input have neither, and a lone LF ends their lines.
enum class KeySource { kTerminal, kScript };

class KeyDecoder {
 public:
  static constexpr int kBreak = -1;  // Ctrl-C as byte 3
  static constexpr int kEnd = -2;    // no more input
  static constexpr int kWoken = -3;  // a wait without limit ended without a byte
  static constexpr int kEscapeWaitMs = 50;

  explicit KeyDecoder(KeySource source) : source_(source) {}

  // The next key: 0 to 255, kBreak, kEnd or kWoken.
  int Next(ByteSource& in);
  void Discard() {
    pending_.clear();
    unread_ = -1;
  }
  // A key is decoded and waiting: the scan code after a 0, for one.
  bool HasPending() const { return !pending_.empty(); }

 private:
  int Decode(ByteSource& in);
  int Sequence(ByteSource& in, int introducer);
  int AltKey(ByteSource& in, int byte);
  KeySource source_;
  std::deque<int> pending_;
  bool after_cr_ = false;
  int unread_ = -1;  // a byte that followed an Escape, still to decode
};

// Bytes from a file descriptor (a terminal or standard input). With
// watchSize, a wait without limit also ends when the terminal's size changes.
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd, bool watchSize = false) : fd_(fd), watchSize_(watchSize) {}
  int Next(int timeout_ms) override;
  // True when a byte is waiting.
  bool Ready();

 private:
  int fd_;
  bool watchSize_;
};
