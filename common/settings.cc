#include "common/settings.h"

#include "common/counted_string.h"

namespace {
constexpr size_t kConfigPathOffset = 0, kConfigPathMax = 40;
constexpr size_t kOutputFileOffset = 77, kAvoidFileOffset = 90, kFileNameMax = 12;
constexpr size_t kColorMax = 2;

// Record order of the colour fields, by ColorField.
constexpr size_t kColorOffsets[kColorFieldCount] = {41, 44, 47, 50, 53, 56, 59, 62, 65, 68, 71, 74};
constexpr const char* kColorDefaults[kColorFieldCount] = {
    "04", "09", "03", "11", "11", "02", "10", "05", "13", "13", "12", "12"};
}  // namespace

size_t ColorOffset(ColorField f) { return kColorOffsets[static_cast<int>(f)]; }

std::string BulletinSettings::configPath() const {
  return ReadCounted(bytes.data(), kSettingsSize, kConfigPathOffset, kConfigPathMax);
}
std::string BulletinSettings::outputFile() const {
  return ReadCounted(bytes.data(), kSettingsSize, kOutputFileOffset, kFileNameMax);
}
std::string BulletinSettings::avoidFile() const {
  return ReadCounted(bytes.data(), kSettingsSize, kAvoidFileOffset, kFileNameMax);
}
std::string BulletinSettings::color(ColorField f) const {
  return ReadCounted(bytes.data(), kSettingsSize, ColorOffset(f), kColorMax);
}

void BulletinSettings::setConfigPath(std::string_view v) {
  AssignCounted(bytes.data(), kConfigPathOffset, kConfigPathMax, v);
}
void BulletinSettings::setOutputFile(std::string_view v) {
  AssignCounted(bytes.data(), kOutputFileOffset, kFileNameMax, v);
}
void BulletinSettings::setAvoidFile(std::string_view v) {
  AssignCounted(bytes.data(), kAvoidFileOffset, kFileNameMax, v);
}
void BulletinSettings::setColor(ColorField f, std::string_view v) {
  AssignCounted(bytes.data(), ColorOffset(f), kColorMax, v);
}

void SetDefaults(BulletinSettings& s) {
  s.setConfigPath("C:\\TELEGARD\\");
  for (int i = 0; i < kColorFieldCount; ++i) s.setColor(static_cast<ColorField>(i), kColorDefaults[i]);
  s.setOutputFile("VORNEDAL.MSG");
  s.setAvoidFile("VORNEDAL.AVD");
}
