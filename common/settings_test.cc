#include "common/settings.h"

#include <gtest/gtest.h>

namespace {

std::array<uint8_t, kSettingsSize> FreshFile() {
  std::array<uint8_t, kSettingsSize> b{};
  auto put = [&](size_t at, const char* s) {
    b[at] = static_cast<uint8_t>(strlen(s));
    memcpy(&b[at + 1], s, strlen(s));
  };
  put(0, "C:\\TELEGARD\\");
  const char* colors[] = {"04", "09", "03", "11", "11", "02", "10", "05", "13", "13", "12", "12"};
  for (int i = 0; i < 12; ++i) put(41 + 3 * i, colors[i]);
  put(77, "VORNEDAL.MSG");
  put(90, "VORNEDAL.AVD");
  return b;
}

TEST(Settings, DefaultsOnZeroBytesGiveTheFreshFile) {
  BulletinSettings s;
  SetDefaults(s);
  EXPECT_EQ(s.bytes, FreshFile());
  EXPECT_EQ(s.configPath(), "C:\\TELEGARD\\");
  EXPECT_EQ(s.borderColor(), "09");
  EXPECT_EQ(s.dateColor(), "12");
  EXPECT_EQ(s.avoidFile(), "VORNEDAL.AVD");
}

TEST(Settings, AssignmentKeepsBytesPastTheNewLength) {
  BulletinSettings s;
  SetDefaults(s);
  s.setConfigPath("D:\\TG\\\\");  // 7 characters
  EXPECT_EQ(s.bytes[0], 7);
  // Characters 8 to 12 of the default ("C:\TELEGARD\") are still there.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&s.bytes[8]), 5), "GARD\\");
  EXPECT_EQ(s.configPath(), "D:\\TG\\\\");
  for (int i = 13; i <= 40; ++i) EXPECT_EQ(s.bytes[i], 0);

  // Defaults again rewrite only lengths and characters.
  s.bytes[20] = 'Z';
  SetDefaults(s);
  EXPECT_EQ(s.bytes[20], 'Z');
  EXPECT_EQ(s.configPath(), "C:\\TELEGARD\\");
}

TEST(Settings, LongValuesAreCutAndLongLengthBytesAreCapped) {
  BulletinSettings s;
  s.setOutputFile("ABCDEFGHIJKLMNOP");
  EXPECT_EQ(s.outputFile(), "ABCDEFGHIJKL");
  s.bytes[41] = 200;  // a colour claiming 200 characters reads its 2
  s.bytes[42] = '1';
  s.bytes[43] = '4';
  EXPECT_EQ(s.programInfoColor(), "14");
  s.bytes[90] = 255;  // the last field may not read past the record
  EXPECT_EQ(s.avoidFile().size(), 12u);
}

}  // namespace
