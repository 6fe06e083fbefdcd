// The key decoder over any bytes a terminal could send. A wait with a limit
// times out when the bytes run out; a wait without one ends the input.
#include "common/key_decoder.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

class BytesSource : public ByteSource {
 public:
  BytesSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int Next(int timeout_ms) override {
    if (pos_ < size_) return data_[pos_++];
    return timeout_ms < 0 ? kEnd : kTimeout;
  }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

}  // namespace

void FuzzKeyDecoder(const uint8_t* data, size_t size) {
  for (KeySource source : {KeySource::kTerminal, KeySource::kScript}) {
    BytesSource in(data, size);
    KeyDecoder decoder(source);
    size_t keys = 0;
    for (;;) {
      int k = decoder.Next(in);
      if (k == KeyDecoder::kEnd) break;
      FuzzCheck(k == KeyDecoder::kBreak || (k >= 0 && k <= 255), "a key out of range");
      // No byte makes more than two keys (0 and a scan code).
      FuzzCheck(++keys <= 2 * size, "more keys than the bytes can make");
    }
  }
}

std::vector<std::string> KeyDecoderSeeds() {
  return {
      "abc\r\nQ",
      "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOP\x1b[15~\x1b[21~",
      "\x1b[[A\x1b[3~\x1b[1;5H\x1bx\x1b\x1b\x7f\x08",
      "\xc3\xa9\xe2\x95\x90\xf0\x9f\x98\x80\xc3",
      "\x1b[0123456789;0123456789~\x03",
      "\x1bq\x1bX\x1b" "1\x1b=\x1b \x1b\xc3\xa9\x1bO\n\r\n",
  };
}
