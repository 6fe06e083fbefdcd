// The settings record's accessors over any 103 bytes, and assignment of any
// value (the input past the record).
#include <algorithm>
#include <cstring>
#include <functional>

#include "common/settings.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

struct Field {
  size_t offset, capacity;
  std::function<std::string(const BulletinSettings&)> get;
  std::function<void(BulletinSettings&, std::string_view)> set;
};

std::vector<Field> Fields() {
  std::vector<Field> f = {
      {kConfigPathField.offset, kConfigPathField.capacity,
       [](const BulletinSettings& s) { return s.configPath(); },
       [](BulletinSettings& s, std::string_view v) { s.setConfigPath(v); }},
      {kOutputFileField.offset, kOutputFileField.capacity,
       [](const BulletinSettings& s) { return s.outputFile(); },
       [](BulletinSettings& s, std::string_view v) { s.setOutputFile(v); }},
      {kAvoidFileField.offset, kAvoidFileField.capacity,
       [](const BulletinSettings& s) { return s.avoidFile(); },
       [](BulletinSettings& s, std::string_view v) { s.setAvoidFile(v); }},
  };
  for (int i = 0; i < kColorFieldCount; ++i) {
    ColorField c = static_cast<ColorField>(i);
    f.push_back({ColorFieldAt(c).offset, ColorFieldAt(c).capacity,
                 [c](const BulletinSettings& s) { return s.color(c); },
                 [c](BulletinSettings& s, std::string_view v) { s.setColor(c, v); }});
  }
  return f;
}

}  // namespace

void FuzzSettingsRecord(const uint8_t* data, size_t size) {
  static const std::vector<Field> kFields = Fields();
  BulletinSettings s;
  std::memcpy(s.bytes.data(), data, std::min(size, kSettingsSize));
  const BulletinSettings before = s;

  for (const Field& f : kFields) {
    std::string v = f.get(s);
    FuzzCheck(v.size() <= f.capacity, "a value longer than its field");
    size_t stored = before.bytes[f.offset];
    FuzzCheck(v.size() == std::min(stored, f.capacity), "a value not of its length byte");
    FuzzCheck(std::memcmp(v.data(), &before.bytes[f.offset + 1], v.size()) == 0,
              "a value not the field's characters");
  }

  // Assigning each field the value read back changes at most a length byte
  // that claimed more than the field holds.
  for (const Field& f : kFields) f.set(s, f.get(s));
  for (size_t i = 0; i < kSettingsSize; ++i) {
    const Field* lengthOf = nullptr;
    for (const Field& f : kFields)
      if (f.offset == i) lengthOf = &f;
    if (lengthOf && before.bytes[i] > lengthOf->capacity)
      FuzzCheck(s.bytes[i] == lengthOf->capacity, "an oversized length byte not cut to the field");
    else
      FuzzCheck(s.bytes[i] == before.bytes[i],
                "assigning a field its own value changed the record");
  }

  // The rest of the input as a new value for every field in turn: cut to the
  // field, and no other field touched.
  if (size <= kSettingsSize) return;
  std::string_view value(reinterpret_cast<const char*>(data) + kSettingsSize, size - kSettingsSize);
  for (const Field& f : kFields) {
    BulletinSettings t = s;
    f.set(t, value);
    FuzzCheck(f.get(t) == value.substr(0, f.capacity), "an assigned value not read back cut");
    for (size_t i = 0; i < kSettingsSize; ++i)
      if (i < f.offset || i > f.offset + f.capacity)
        FuzzCheck(t.bytes[i] == s.bytes[i], "an assignment reached past its field");
  }
}

std::vector<std::string> SettingsRecordSeeds() {
  BulletinSettings fresh;
  SetDefaults(fresh);
  std::string record(fresh.bytes.begin(), fresh.bytes.end());
  BulletinSettings edited = fresh;
  edited.setConfigPath("D:\\BBS\\");
  std::string oversized = record;
  for (size_t offset : {kConfigPathField.offset, ColorOffset(ColorField::kProgramInfo),
                        ColorOffset(ColorField::kDate), kOutputFileField.offset,
                        kAvoidFileField.offset})
    oversized[offset] = '\xff';
  return {record, std::string(edited.bytes.begin(), edited.bytes.end()), oversized,
          std::string(kSettingsSize, '\0'),
          record + "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\OF\\FORTY\\PLUS\\"};
}
