#include "common/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Bytes as they arrive; a -1 is a pause: the byte after it is not there yet
// when it is looked for (two pauses outlast the Escape wait).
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

std::vector<int> Decode(std::vector<int> bytes, KeySource source = KeySource::kTerminal) {
  ScriptedBytes in(std::move(bytes));
  KeyDecoder d(source);
  std::vector<int> keys;
  for (int k; (k = d.Next(in)) != KeyDecoder::kEnd;) keys.push_back(k);
  return keys;
}

struct Case {
  const char* what;
  std::vector<int> bytes;
  std::vector<int> keys;
};

TEST(KeyDecoder, TurnsTerminalInputIntoPcKeys) {
  const Case cases[] = {
      {"Enter", {13}, {13}},
      {"Ctrl-J", {'a', 10}, {'a', 10}},
      {"Enter and Ctrl-J", {13, 10}, {13, 10}},
      {"Backspace as DEL", {127}, {8}},
      {"Backspace as BS", {8}, {8}},
      {"lone Escape", {27, -1, -1, 'x'}, {27, 'x'}},
      {"Escape, then a key just after it", {27, -1, 'x'}, {27, 'x'}},
      {"Alt-Q", {27, 'q'}, {0, 16}},
      {"Alt-X with Shift", {27, 'X'}, {0, 45}},
      {"Alt-1 and Alt-0", {27, '1', 27, '0'}, {0, 120, 0, 129}},
      {"Alt-Space is a space", {27, ' '}, {' '}},
      {"Alt with a key the PC gives no code", {27, '!', 27, '.', 'z'}, {'z'}},
      {"Alt with e acute", {27, 0xC3, 0xA9, 'z'}, {'z'}},
      {"Alt-O with Shift, nothing after it", {27, 'O'}, {0, 24}},
      {"Escape and Backspace at once", {27, 127}, {27, 8}},
      {"two Escapes, then Up", {27, 27, '[', 'A'}, {27, 0, 72}},
      {"Escape and Enter at once", {27, 13}, {27, 13}},
      {"Escape and Ctrl-C", {27, 3}, {27, KeyDecoder::kBreak}},
      {"Up, CSI", {27, '[', 'A'}, {0, 72}},
      {"Up, its bytes apart", {27, -1, '[', 'A'}, {0, 72}},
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

// The PC's codes of Alt with each letter and digit, either case.
TEST(KeyDecoder, AltWithEachLetterAndDigit) {
  const std::pair<char, int> pc[] = {
      {'Q', 16},  {'W', 17},  {'E', 18},  {'R', 19},  {'T', 20},  {'Y', 21},  {'U', 22},
      {'I', 23},  {'O', 24},  {'P', 25},  {'A', 30},  {'S', 31},  {'D', 32},  {'F', 33},
      {'G', 34},  {'H', 35},  {'J', 36},  {'K', 37},  {'L', 38},  {'Z', 44},  {'X', 45},
      {'C', 46},  {'V', 47},  {'B', 48},  {'N', 49},  {'M', 50},  {'1', 120}, {'2', 121},
      {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
      {'0', 129}, {'-', 130}, {'=', 131},
  };
  for (auto [key, scan] : pc) {
    EXPECT_EQ(Decode({27, key}), (std::vector<int>{0, scan})) << key;
    if (key >= 'A' && key <= 'Z') {
      EXPECT_EQ(Decode({27, key - 'A' + 'a'}), (std::vector<int>{0, scan})) << key;
    }
  }
}

// Keys scripted on standard input have no Alt key and no Ctrl-J.
TEST(KeyDecoder, ScriptedKeys) {
  const Case cases[] = {
      {"lone LF ends a line", {'a', 10}, {'a', 13}},
      {"CR LF is one Enter", {13, 10}, {13}},
      {"Escape and a letter", {27, 'q', 27, 'X'}, {27, 'q', 27, 'X'}},
      {"Up", {27, '[', 'A'}, {0, 72}},
  };
  for (const Case& k : cases) EXPECT_EQ(Decode(k.bytes, KeySource::kScript), k.keys) << k.what;
}

}  // namespace
