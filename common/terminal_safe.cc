#include "common/terminal_safe.h"

#include <cstdint>

namespace {

void Shown(std::string& out, uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '<';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
  out += '>';
}

// The length of the well-formed UTF-8 sequence at text[at], or 0.
size_t Utf8Length(std::string_view text, size_t at) {
  auto b = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = b(at);
  size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (lead >= 0xF5 || at + n > text.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(at + i) & 0xC0) != 0x80) return 0;
  // Neither overlong nor a surrogate nor past U+10FFFF.
  if (n == 3 && ((lead == 0xE0 && b(at + 1) < 0xA0) || (lead == 0xED && b(at + 1) >= 0xA0)))
    return 0;
  if (n == 4 && ((lead == 0xF0 && b(at + 1) < 0x90) || (lead == 0xF4 && b(at + 1) >= 0x90)))
    return 0;
  return n;
}

}  // namespace

std::string TerminalSafe(std::string_view text, QuotedBytes bytes) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size(); ++at) {
    uint8_t byte = static_cast<uint8_t>(text[at]);
    if (byte < 32 || byte == 127) {
      Shown(out, byte);
    } else if (byte < 128) {
      out += text[at];
    } else if (bytes == QuotedBytes::kCp437) {
      out += text[at];
    } else if (bytes == QuotedBytes::kRaw) {
      if (byte < 160)
        Shown(out, byte);
      else
        out += text[at];
    } else if (size_t n = Utf8Length(text, at)) {
      // U+0080 to U+009F: C2 80 to C2 9F, shown as the control it is.
      if (byte == 0xC2 && static_cast<uint8_t>(text[at + 1]) < 0xA0)
        Shown(out, static_cast<uint8_t>(text[at + 1]));
      else
        out.append(text, at, n);
      at += n - 1;
    } else if (byte < 160) {
      Shown(out, byte);
    } else {
      out += text[at];
    }
  }
  return out;
}
