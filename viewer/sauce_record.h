// The SAUCE record that ANSI art tools and board software read at the end of
// an ANSI file: its title, width, line count, font and colour mode.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SauceInfo {
  std::string title;  // CP437; cut to 35 characters
  std::string date;   // CCYYMMDD
  uint16_t lines = 0;
};

// The 128 bytes of a version 00 record for an 80-column ANSI file of
// fileSize bytes, in the IBM VGA font (9 pixels wide, as the VGA shows the
// line characters), non-blink mode, drawn with square pixels as the
// picture of --png is.
std::string SauceRecord(const SauceInfo& info, uint32_t fileSize);

// The file as art tools expect it: its bytes, the end-of-file byte (which
// stops every reader that is not looking for the record), then the record.
std::string WithSauce(std::string_view file, const SauceInfo& info);

// CCYYMMDD of a calendar date.
std::string SauceDate(int year, int month, int day);

// The name as a title: UTF-8 turned into CP437 where it has the glyph, "?"
// elsewhere.
std::string SauceTitle(std::string_view utf8Name);
