#include "common/key_decoder.h"

#include <cstdlib>
#include <string>

#include "common/cp437.h"

namespace {
enum Scan {
  kF1 = 59, kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77,
  kEndKey = 79, kDown = 80, kPgDn = 81, kInsert = 82, kDelete = 83,
};

int ScanForLetter(int c) {
  switch (c) {
    case 'A': return kUp;
    case 'B': return kDown;
    case 'C': return kRight;
    case 'D': return kLeft;
    case 'H': return kHome;
    case 'F': return kEndKey;
    case 'P': return kF1;
    case 'Q': return kF1 + 1;
    case 'R': return kF1 + 2;
    case 'S': return kF1 + 3;
  }
  return 0;
}

int ScanForTilde(int n) {
  switch (n) {
    case 1: case 7: return kHome;
    case 2: return kInsert;
    case 3: return kDelete;
    case 4: case 8: return kEndKey;
    case 5: return kPgUp;
    case 6: return kPgDn;
    case 11: case 12: case 13: case 14: case 15: return kF1 + (n - 11);
    case 17: case 18: case 19: case 20: case 21: return kF1 + 5 + (n - 17);
  }
  return 0;
}

// The PC's scan code of Alt with a key: the letters by their place on the
// keyboard, the digit row from 1 to = (0 comes after 9). 0 for a key that
// has no Alt code there.
int AltScanCode(int c) {
  static constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirst[] = {16, 30, 44};
  if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
  for (int r = 0; r < 3; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == c) return kFirst[r] + i;
  static constexpr char kDigitRow[] = "1234567890-=";
  for (int i = 0; kDigitRow[i]; ++i)
    if (kDigitRow[i] == c) return 120 + i;
  return 0;
}

constexpr int kNoKey = -4;  // bytes that make no key
}  // namespace

int KeyDecoder::Next(ByteSource& in) {
  while (pending_.empty()) {
    int k = Decode(in);
    if (k == kBreak || k == kEnd || k == kWoken) return k;
    if (k >= 0) pending_.push_back(k);
  }
  int k = pending_.front();
  pending_.pop_front();
  return k;
}

// Returns a key, kBreak, kEnd, kWoken or kNoKey.
int KeyDecoder::Decode(ByteSource& in) {
  int b = unread_;
  unread_ = -1;
  if (b < 0) b = in.Next(-1);
  if (b == ByteSource::kEnd) return kEnd;
  if (b < 0) return kWoken;  // the break key, or the terminal's size changed
  bool was_cr = after_cr_;
  after_cr_ = b == 13;
  switch (b) {
    case 3: return kBreak;
    case 0:  // Ctrl-@: on the PC a key without a character, scan code 3
      pending_.push_back(0);
      pending_.push_back(3);
      return kNoKey;
    case 13: return 13;
    case 10:
      if (source_ == KeySource::kTerminal) return 10;  // Ctrl-J; Enter sends 13
      return was_cr ? kNoKey : 13;
    case 127: case 8: return 8;
    case 27: {
      // A terminal sends the bytes of one key press in one piece, so a byte
      // that is already there came with the Escape: Alt and that key.
      int next = in.Next(0);
      bool together = next >= 0;
      if (!together) next = in.Next(kEscapeWaitMs);
      if (next == '[' || next == 'O') return Sequence(in, next);
      if (together && source_ == KeySource::kTerminal && next >= 32 && next != 127)
        return AltKey(in, next);
      // Otherwise two keys, the second decoded as if it came alone.
      if (next >= 0) unread_ = next;
      return 27;
    }
  }
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0 || b >= 0xF8) return kNoKey;
  uint32_t cp = b & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    int c = in.Next(kEscapeWaitMs);
    if (c < 0 || (c & 0xC0) != 0x80) return kNoKey;
    cp = cp << 6 | (c & 0x3F);
  }
  return Cp437FromCodePoint(cp) >= 0 ? Cp437FromCodePoint(cp) : kNoKey;
}

// Alt and a printable key: 0 and the key's scan code, as the PC gives it.
// Alt-Space is a space there; a key with no Alt code gives nothing.
int KeyDecoder::AltKey(ByteSource& in, int byte) {
  if (byte == ' ') return ' ';
  if (byte >= 0x80) {  // a character past ASCII: its bytes are read and dropped
    unread_ = byte;
    Decode(in);
    return kNoKey;
  }
  if (int scan = AltScanCode(byte)) {
    pending_.push_back(0);
    pending_.push_back(scan);
  }
  return kNoKey;
}

int KeyDecoder::Sequence(ByteSource& in, int introducer) {
  std::string params;
  int final_byte = 0;
  for (int i = 0; i < 16; ++i) {
    int c = in.Next(kEscapeWaitMs);
    if (c < 0) {
      // Escape and O with nothing after them: Alt and a capital O.
      if (i == 0 && introducer == 'O' && source_ == KeySource::kTerminal) return AltKey(in, 'O');
      return kNoKey;
    }
    if (introducer == '[' && i == 0 && c == '[') {  // Linux console F1 to F5: ESC [ [ A
      int f = in.Next(kEscapeWaitMs);
      if (f >= 'A' && f <= 'E') {
        pending_.push_back(0);
        pending_.push_back(kF1 + (f - 'A'));
      }
      return kNoKey;
    }
    if (c >= 0x40 && c <= 0x7E) {
      final_byte = c;
      break;
    }
    params.push_back(static_cast<char>(c));
  }
  if (introducer == 'O' && final_byte == 'M') return 13;  // keypad Enter in application mode
  int scan = 0;
  if (final_byte == '~') {
    scan = ScanForTilde(std::atoi(params.c_str()));
  } else {
    scan = ScanForLetter(final_byte);
  }
  if (scan) {
    pending_.push_back(0);
    pending_.push_back(scan);
  }
  return kNoKey;
}
