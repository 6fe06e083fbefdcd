#include "common/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Bytes as a terminal sends them; a -1 is a pause longer than the Escape wait.
class ScriptedBytes : public ByteSource {
 public:
  explicit ScriptedBytes(std::vector<int> b) : bytes_(std::move(b)) {}
  int Next(int) override {
    if (i_ == bytes_.size()) return kEnd;
    int b = bytes_[i_++];
    return b;
  }

 private:
  std::vector<int> bytes_;
  size_t i_ = 0;
};

std::vector<int> Decode(std::vector<int> bytes) {
  ScriptedBytes in(std::move(bytes));
  KeyDecoder d;
  std::vector<int> keys;
  for (int k; (k = d.Next(in)) != KeyDecoder::kEnd;) keys.push_back(k);
  return keys;
}

TEST(KeyDecoder, TurnsTerminalInputIntoPcKeys) {
  struct Case {
    const char* what;
    std::vector<int> bytes;
    std::vector<int> keys;
  } cases[] = {
      {"Enter", {13}, {13}},
      {"Enter as CR LF", {13, 10}, {13}},
      {"lone LF", {'a', 10}, {'a', 13}},
      {"Backspace as DEL", {127}, {8}},
      {"Backspace as BS", {8}, {8}},
      {"lone Escape", {27, -1, 'x'}, {27, 'x'}},
      {"Escape and a key at once", {27, 'x', 27, 127}, {27, 'x', 27, 8}},
      {"two Escapes, then Up", {27, 27, '[', 'A'}, {27, 0, 72}},
      {"Escape and Enter as CR LF", {27, 13, 10}, {27, 13}},
      {"Escape and Ctrl-C", {27, 3}, {27, KeyDecoder::kBreak}},
      {"Escape and e acute", {27, 0xC3, 0xA9}, {27, 130}},
      {"Up, CSI", {27, '[', 'A'}, {0, 72}},
      {"Down, SS3", {27, 'O', 'B'}, {0, 80}},
      {"keypad Enter, SS3", {27, 'O', 'M'}, {13}},
      {"Left and Right", {27, '[', 'D', 27, '[', 'C'}, {0, 75, 0, 77}},
      {"Home, End", {27, '[', 'H', 27, '[', '4', '~'}, {0, 71, 0, 79}},
      {"PgUp PgDn Ins Del", {27, '[', '5', '~', 27, '[', '6', '~', 27, '[', '2', '~', 27, '[', '3', '~'},
       {0, 73, 0, 81, 0, 82, 0, 83}},
      {"F1 SS3, F5 and F10 CSI", {27, 'O', 'P', 27, '[', '1', '5', '~', 27, '[', '2', '1', '~'},
       {0, 59, 0, 63, 0, 68}},
      {"F1 Linux console", {27, '[', '[', 'A'}, {0, 59}},
      {"modified arrow", {27, '[', '1', ';', '5', 'A'}, {0, 72}},
      {"unknown sequence dropped", {27, '[', '9', '9', '~', 'z'}, {'z'}},
      {"e acute as UTF-8", {0xC3, 0xA9}, {130}},
      {"box corner as UTF-8", {0xE2, 0x94, 0x8C}, {218}},
      {"U umlaut", {0xC3, 0x9C}, {154}},
      {"no CP437 glyph: dropped", {0xE2, 0x82, 0xAC, 'a'}, {'a'}},
      {"stray continuation byte dropped", {0x80, 'b'}, {'b'}},
      {"Ctrl-C", {'a', 3, 'b'}, {'a', KeyDecoder::kBreak, 'b'}},
      {"Ctrl-@ as the PC gives it", {0, 'q'}, {0, 3, 'q'}},
  };
  for (const Case& k : cases) EXPECT_EQ(Decode(k.bytes), k.keys) << k.what;
}

}  // namespace
