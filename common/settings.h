// VORNEDAL.CFG: one BulletinSettings record of 103 bytes, kept raw so that
// bytes past each value's length survive a load and a save unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kSettingsFileName[] = "VORNEDAL.CFG";
inline constexpr size_t kSettingsSize = 103;

// The twelve colours, each a counted string of at most 2 characters.
enum class ColorField {
  programInfo, border, category, totals, todayTotals, bpsRates,
  bpsPercents, topFiles, fileDownloads, fileRanking, bbsName, date,
};
inline constexpr int kColorFieldCount = 12;

struct BulletinSettings {
  std::array<uint8_t, kSettingsSize> bytes{};

  std::string configPath() const;
  std::string outputFile() const;
  std::string avoidFile() const;
  std::string color(ColorField f) const;
  std::string programInfoColor() const { return color(ColorField::programInfo); }
  std::string borderColor() const { return color(ColorField::border); }
  std::string categoryColor() const { return color(ColorField::category); }
  std::string totalsColor() const { return color(ColorField::totals); }
  std::string todayTotalsColor() const { return color(ColorField::todayTotals); }
  std::string bpsRatesColor() const { return color(ColorField::bpsRates); }
  std::string bpsPercentsColor() const { return color(ColorField::bpsPercents); }
  std::string topFilesColor() const { return color(ColorField::topFiles); }
  std::string fileDownloadsColor() const { return color(ColorField::fileDownloads); }
  std::string fileRankingColor() const { return color(ColorField::fileRanking); }
  std::string bbsNameColor() const { return color(ColorField::bbsName); }
  std::string dateColor() const { return color(ColorField::date); }

  // Assignment by the counted-string rule: longer values are cut.
  void setConfigPath(std::string_view v);
  void setOutputFile(std::string_view v);
  void setAvoidFile(std::string_view v);
  void setColor(ColorField f, std::string_view v);
};

// Byte offset of a colour field in the record.
size_t ColorOffset(ColorField f);

void SetDefaults(BulletinSettings& s);
