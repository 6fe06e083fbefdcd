#include "viewer/sauce_record.h"

#include <cstdio>

#include "common/cp437.h"

namespace {

constexpr size_t kTitleSize = 35, kAuthorSize = 20, kGroupSize = 20, kFontSize = 22;

// Character fields are padded with spaces, never terminated.
void PutText(std::string* out, std::string_view text, size_t size) {
  std::string field(text.substr(0, size));
  field.resize(size, ' ');
  *out += field;
}

void PutLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(value >> (8 * i) & 0xff));
}

// ANSI flags: bit 0 non-blink mode, bits 1-2 letter spacing (2: 9 pixels),
// bits 3-4 aspect ratio (2: square pixels, no stretch). A renderer that
// honours the record then draws what --png draws, each cell 9 by 16.
constexpr uint8_t kFlags = 0x01 | 2 << 1 | 2 << 3;

}  // namespace

std::string SauceRecord(const SauceInfo& info, uint32_t fileSize) {
  std::string out = "SAUCE00";
  PutText(&out, info.title, kTitleSize);
  PutText(&out, "", kAuthorSize);
  PutText(&out, "", kGroupSize);
  PutText(&out, info.date, 8);
  PutLittleEndian(&out, fileSize, 4);
  out.push_back(1);  // data type: character
  out.push_back(1);  // file type: ANSI
  PutLittleEndian(&out, 80, 2);
  PutLittleEndian(&out, info.lines, 2);
  PutLittleEndian(&out, 0, 2);
  PutLittleEndian(&out, 0, 2);
  out.push_back(0);  // no comment block
  out.push_back(static_cast<char>(kFlags));
  std::string font = "IBM VGA";
  font.resize(kFontSize, '\0');  // a zero-padded field, unlike the others
  out += font;
  return out;
}

std::string WithSauce(std::string_view file, const SauceInfo& info) {
  std::string out(file);
  out.push_back('\x1a');
  out += SauceRecord(info, static_cast<uint32_t>(file.size()));
  return out;
}

std::string SauceDate(int year, int month, int day) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", year % 10000, month % 100, day % 100);
  return buf;
}

std::string SauceTitle(std::string_view utf8Name) {
  std::string out;
  for (size_t i = 0; i < utf8Name.size();) {
    unsigned char c = utf8Name[i];
    size_t n = c < 0xc0 || c > 0xf4 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    for (size_t k = 1; k < n; ++k)
      if (i + k >= utf8Name.size() || (utf8Name[i + k] & 0xc0) != 0x80) n = 1;
    int byte = c < 0x80 ? c : -1;
    if (n > 1) {
      uint32_t cp = c & (0x7f >> n);
      for (size_t k = 1; k < n; ++k) cp = cp << 6 | (utf8Name[i + k] & 0x3f);
      byte = Cp437FromCodePoint(cp);
    }
    out.push_back(byte >= 32 ? static_cast<char>(byte) : '?');
    i += n;
  }
  return out;
}
