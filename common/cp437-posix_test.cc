// The glyph table against sources of its own: the C library's IBM437
// converter for bytes 128 to 255, and for the control bytes, which a
// converter maps to control characters, the IBM PC's glyphs by their code
// points as published tables of code page 437 list them.
#include "common/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

std::string Utf8(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

TEST(Cp437Glyph, HighBytesAreTheConvertersCharacters) {
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library converts no IBM437 here";
  for (int b = 128; b <= 255; ++b) {
    char in = static_cast<char>(b), out[8];
    char* inp = &in;
    char* outp = out;
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
    EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(b)), std::string(out, outp)) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp437Glyph, ControlBytesAreThePcGlyphs) {
  // Bytes 1 to 31, then 127.
  const uint32_t pc[32] = {
      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
      0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC,
      0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x2302};
  for (int i = 0; i < 32; ++i) {
    uint8_t b = static_cast<uint8_t>(i < 31 ? i + 1 : 127);
    EXPECT_EQ(Cp437Glyph(b), Utf8(pc[i])) << "byte " << int{b};
  }
  EXPECT_STREQ(Cp437Glyph(0), " ");
  for (int b = 32; b < 127; ++b) EXPECT_EQ(Cp437Glyph(static_cast<uint8_t>(b)), std::string(1, b));
}

TEST(Cp437FromCodePoint, GivesBackEachPrintableByte) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library converts no IBM437 here";
  for (int b = 32; b <= 255; ++b) {
    char in = static_cast<char>(b);
    unsigned char out[4];
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<size_t>(-1)) << b;
    uint32_t cp = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
    EXPECT_EQ(Cp437FromCodePoint(cp), b == 127 ? -1 : b) << "byte " << b;
  }
  iconv_close(cd);
  EXPECT_EQ(Cp437FromCodePoint(0x263A), -1);  // a control byte's glyph
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), -1);  // not in the code page
}

}  // namespace
