#include "common/settings.h"

#include <iterator>

namespace {
// By ColorField.
constexpr CountedField kColorFields[kColorFieldCount] = {
    {"programInfoColor", 41, 2}, {"borderColor", 44, 2},       {"categoryColor", 47, 2},
    {"totalsColor", 50, 2},      {"todayTotalsColor", 53, 2},  {"bpsRatesColor", 56, 2},
    {"bpsPercentsColor", 59, 2}, {"topFilesColor", 62, 2},     {"fileDownloadsColor", 65, 2},
    {"fileRankingColor", 68, 2}, {"bbsNameColor", 71, 2},      {"dateColor", 74, 2}};
constexpr const char* kColorDefaults[kColorFieldCount] = {
    "04", "09", "03", "11", "11", "02", "10", "05", "13", "13", "12", "12"};
}  // namespace

CountedField ColorFieldAt(ColorField f) { return kColorFields[static_cast<int>(f)]; }
size_t ColorOffset(ColorField f) { return ColorFieldAt(f).offset; }

std::vector<CountedField> SettingsFields() {
  std::vector<CountedField> fields = {kConfigPathField};
  fields.insert(fields.end(), std::begin(kColorFields), std::end(kColorFields));
  fields.push_back(kOutputFileField);
  fields.push_back(kAvoidFileField);
  return fields;
}

std::string BulletinSettings::configPath() const { return Get(bytes, kConfigPathField); }
std::string BulletinSettings::outputFile() const { return Get(bytes, kOutputFileField); }
std::string BulletinSettings::avoidFile() const { return Get(bytes, kAvoidFileField); }
std::string BulletinSettings::color(ColorField f) const { return Get(bytes, ColorFieldAt(f)); }

void BulletinSettings::setConfigPath(std::string_view v) { Put(bytes, kConfigPathField, v); }
void BulletinSettings::setOutputFile(std::string_view v) { Put(bytes, kOutputFileField, v); }
void BulletinSettings::setAvoidFile(std::string_view v) { Put(bytes, kAvoidFileField, v); }
void BulletinSettings::setColor(ColorField f, std::string_view v) {
  Put(bytes, ColorFieldAt(f), v);
}

void SetDefaults(BulletinSettings& s) {
  s.setConfigPath("C:\\TELEGARD\\");
  for (int i = 0; i < kColorFieldCount; ++i) s.setColor(static_cast<ColorField>(i), kColorDefaults[i]);
  s.setOutputFile("VORNEDAL.MSG");
  s.setAvoidFile("VORNEDAL.AVD");
}
