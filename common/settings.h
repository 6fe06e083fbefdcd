// VORNEDAL.CFG: one BulletinSettings record of 103 bytes, kept raw so that
// bytes past each value's length survive a load and a save unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "common/record_layout.h"

inline constexpr char kSettingsFileName[] = "VORNEDAL.CFG";
inline constexpr size_t kSettingsSize = 103;

// The twelve colours, each a counted string of at most 2 characters.
enum class ColorField {
  kProgramInfo, kBorder, kCategory, kTotals, kTodayTotals, kBpsRates,
  kBpsPercents, kTopFiles, kFileDownloads, kFileRanking, kBbsName, kDate,
};
inline constexpr int kColorFieldCount = static_cast<int>(ColorField::kDate) + 1;  // the last

// Where the record's texts lie; the colours' by ColorFieldAt.
inline constexpr CountedField kConfigPathField{"configPath", 0, 40};
inline constexpr CountedField kOutputFileField{"outputFile", 77, 12};
inline constexpr CountedField kAvoidFileField{"avoidFile", 90, 12};
CountedField ColorFieldAt(ColorField f);

struct BulletinSettings {
  std::array<uint8_t, kSettingsSize> bytes{};

  std::string configPath() const;
  std::string outputFile() const;
  std::string avoidFile() const;
  std::string color(ColorField f) const;
  std::string programInfoColor() const { return color(ColorField::kProgramInfo); }
  std::string borderColor() const { return color(ColorField::kBorder); }
  std::string categoryColor() const { return color(ColorField::kCategory); }
  std::string totalsColor() const { return color(ColorField::kTotals); }
  std::string todayTotalsColor() const { return color(ColorField::kTodayTotals); }
  std::string bpsRatesColor() const { return color(ColorField::kBpsRates); }
  std::string bpsPercentsColor() const { return color(ColorField::kBpsPercents); }
  std::string topFilesColor() const { return color(ColorField::kTopFiles); }
  std::string fileDownloadsColor() const { return color(ColorField::kFileDownloads); }
  std::string fileRankingColor() const { return color(ColorField::kFileRanking); }
  std::string bbsNameColor() const { return color(ColorField::kBbsName); }
  std::string dateColor() const { return color(ColorField::kDate); }

  // Assignment by the counted-string rule: longer values are cut.
  void setConfigPath(std::string_view v);
  void setOutputFile(std::string_view v);
  void setAvoidFile(std::string_view v);
  void setColor(ColorField f, std::string_view v);
};

// Byte offset of a colour field in the record.
size_t ColorOffset(ColorField f);

// Every text of the record, in record order.
std::vector<CountedField> SettingsFields();

void SetDefaults(BulletinSettings& s);
