// The bulletin of the known board (tests/bulletin_sample_test.cc makes it
// from records), written with Unicode glyphs for readability.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "common/version.h"

inline const std::vector<std::string> kSampleBulletin = {
    "",
    "      |09┌──────────────────────────────────┬───────────────────────────────┐",
    "      |09│|03 Statistics     |11    Total |11  Today |09│  |05Most Popular Files       |13DLs |09│",
    "      |09├──────────────────────────────────┼───────────────────────────────┤",
    "      |09│|03 Calls          |11   12345|11      57  |09│ |13 1. |05    GAME.ZIP        |13  412 |09│",
    "      |09│|03 Minutes Active |11   98765|11    1234  |09│ |13 2. |05   UTILS.ZIP        |13  377 |09│",
    "      |09│|03 New Users      |11     432|11       3  |09│ |13 3. |05  EDITOR.ARJ        |13  301 |09│",
    "      |09│|03 Public Posts   |11    5678|11      25  |09│ |13 4. |05NEWS0796.TXT        |13  254 |09│",
    "      |09│|03 Private Posts  |11    1234|11       9  |09│ |13 5. |05   MODEM.ZIP        |13  198 |09│",
    "      |09│|03 Netmail Posts  |11     321|11       2  |09│ |13 6. |05   FONTS.LZH        |13  150 |09│",
    "      |09│|03 Uploads        |11    2345|11       7  |09│ |13 7. |05  DOOR12.ZIP        |13   96 |09│",
    "      |09│|03 Downloads      |11    8765|11      31  |09│ |13 8. |05    PICS.ZIP        |13   71 |09│",
    "      |09│|03 Upload KBytes  |11 1234567k|11   4567k |09│ |13 9. |05  VIEWER.EXE        |13   42 |09│",
    "      |09│|03 Download KBytes|11 9876543k|11  23456k |09│ |1310. |05  README.TXT        |13    9 |09│",
    "      |09├──────────────────────────────────┼───────────────────────────────┤",
    "      |09│ |0228800-115200  |10       19|02, |10 33.33|02% |09│ |04VORNEDAL v1.00                |09│",
    std::string("      |09│ |02 14400-26400  |10       27|02, |10 47.37|02% |09│ |04") + kCreditText + "        |09│",
    "      |09│ |02  9600-12000  |10        4|02, |10  7.02|02% |09│ |04Released 07/14/96             |09│",
    "      |09│ |02   2400-7200  |10        5|02, |10  8.77|02% |09│ |12The Example Board             |09│",
    "      |09│ |02    300-2400  |10        2|02, |10  3.51|02% |09│ |1208/01/96                      |09│",
    "      |09└──────────────────────────────────┴───────────────────────────────┘",
    "",
};

// Each UTF-8 character of s as one string.
inline std::vector<std::string> Utf8Chars(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

inline uint32_t CodePoint(const std::string& ch) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(ch.data());
  if (ch.size() == 1) return p[0];
  if (ch.size() == 2) return (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
  return (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
}

// Lines of glyphs as a file's bytes: CP437, CR LF after every line.
inline std::string Cp437File(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) {
    for (const std::string& ch : Utf8Chars(line))
      file += static_cast<char>(Cp437FromCodePoint(CodePoint(ch)));
    file += "\r\n";
  }
  return file;
}
