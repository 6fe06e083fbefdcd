#include "viewer/sauce_record.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

uint32_t LittleEndian(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

TEST(SauceRecord, FieldByField) {
  SauceInfo info;
  info.title = "VORNEDAL.MSG";
  info.date = SauceDate(1996, 8, 1);
  info.lines = 22;
  std::string r = SauceRecord(info, 0x01020304);
  ASSERT_EQ(r.size(), 128u);
  EXPECT_EQ(r.substr(0, 5), "SAUCE");
  EXPECT_EQ(r.substr(5, 2), "00");
  EXPECT_EQ(r.substr(7, 35), "VORNEDAL.MSG" + std::string(23, ' '));
  EXPECT_EQ(r.substr(42, 20), std::string(20, ' '));  // author
  EXPECT_EQ(r.substr(62, 20), std::string(20, ' '));  // group
  EXPECT_EQ(r.substr(82, 8), "19960801");
  EXPECT_EQ(LittleEndian(r, 90, 4), 0x01020304u);  // file size
  EXPECT_EQ(r[94], 1);                              // character data
  EXPECT_EQ(r[95], 1);                              // ANSI
  EXPECT_EQ(LittleEndian(r, 96, 2), 80u);           // columns
  EXPECT_EQ(LittleEndian(r, 98, 2), 22u);           // lines
  EXPECT_EQ(LittleEndian(r, 100, 2), 0u);
  EXPECT_EQ(LittleEndian(r, 102, 2), 0u);
  EXPECT_EQ(r[104], 0);     // comment lines
  EXPECT_EQ(r[105], 0x15);  // non-blink, 9-pixel letters, square pixels
  EXPECT_EQ(r.substr(106, 22), std::string("IBM VGA") + std::string(15, '\0'));
}

TEST(SauceRecord, LongTitleIsCutAndTheFileEndsBeforeTheRecord) {
  SauceInfo info;
  info.title = std::string(40, 'x');
  info.date = "20261222";
  std::string body = "\x1b[0;1;34m\xda\xc4\xbf\r\n";
  std::string file = WithSauce(body, info);
  ASSERT_EQ(file.size(), body.size() + 1 + 128);
  EXPECT_EQ(file.substr(0, body.size()), body);
  EXPECT_EQ(file[body.size()], '\x1a');
  std::string r = file.substr(body.size() + 1);
  EXPECT_EQ(r.substr(7, 35), std::string(35, 'x'));
  EXPECT_EQ(LittleEndian(r, 90, 4), body.size());  // neither the end byte nor the record
}

TEST(SauceRecord, TitlesAndDates) {
  EXPECT_EQ(SauceTitle("STATS.MSG"), "STATS.MSG");
  EXPECT_EQ(SauceTitle("\xc3\xa9t\xc3\xa9.msg"), "\x82t\x82.msg");   // é has a glyph
  EXPECT_EQ(SauceTitle("\xe2\x82\xac\x01\xff.msg"), "??" "?.msg");  // €, a control, a stray byte
  EXPECT_EQ(SauceDate(2026, 12, 2), "20261202");
  EXPECT_EQ(SauceDate(999, 1, 31), "09990131");
}

}  // namespace
