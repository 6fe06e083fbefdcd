// The settings record's accessors over any 103 bytes, and assignment of any
// value (the input past the record).
#include <algorithm>
#include <cstring>

#include "common/settings.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {

struct Field {
  size_t offset, capacity;
  std::string (*get)(const BulletinSettings&);
  void (*set)(BulletinSettings&, std::string_view);
};

std::vector<Field> Fields() {
  std::vector<Field> f = {
      {0, 40, [](const BulletinSettings& s) { return s.configPath(); },
       [](BulletinSettings& s, std::string_view v) { s.setConfigPath(v); }},
      {77, 12, [](const BulletinSettings& s) { return s.outputFile(); },
       [](BulletinSettings& s, std::string_view v) { s.setOutputFile(v); }},
      {90, 12, [](const BulletinSettings& s) { return s.avoidFile(); },
       [](BulletinSettings& s, std::string_view v) { s.setAvoidFile(v); }},
  };
  // The colours, by their own accessors (the named ones call color()).
  f.push_back({41, 2, [](const BulletinSettings& s) { return s.programInfoColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::programInfo, v); }});
  f.push_back({44, 2, [](const BulletinSettings& s) { return s.borderColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::border, v); }});
  f.push_back({47, 2, [](const BulletinSettings& s) { return s.categoryColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::category, v); }});
  f.push_back({50, 2, [](const BulletinSettings& s) { return s.totalsColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::totals, v); }});
  f.push_back({53, 2, [](const BulletinSettings& s) { return s.todayTotalsColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::todayTotals, v); }});
  f.push_back({56, 2, [](const BulletinSettings& s) { return s.bpsRatesColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::bpsRates, v); }});
  f.push_back({59, 2, [](const BulletinSettings& s) { return s.bpsPercentsColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::bpsPercents, v); }});
  f.push_back({62, 2, [](const BulletinSettings& s) { return s.topFilesColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::topFiles, v); }});
  f.push_back({65, 2, [](const BulletinSettings& s) { return s.fileDownloadsColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::fileDownloads, v); }});
  f.push_back({68, 2, [](const BulletinSettings& s) { return s.fileRankingColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::fileRanking, v); }});
  f.push_back({71, 2, [](const BulletinSettings& s) { return s.bbsNameColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::bbsName, v); }});
  f.push_back({74, 2, [](const BulletinSettings& s) { return s.dateColor(); },
               [](BulletinSettings& s, std::string_view v) { s.setColor(ColorField::date, v); }});
  return f;
}

}  // namespace

void FuzzSettingsRecord(const uint8_t* data, size_t size) {
  static const std::vector<Field> fields = Fields();
  BulletinSettings s;
  std::memcpy(s.bytes.data(), data, std::min(size, kSettingsSize));
  const BulletinSettings before = s;

  for (const Field& f : fields) {
    std::string v = f.get(s);
    FuzzCheck(v.size() <= f.capacity, "a value longer than its field");
    size_t stored = before.bytes[f.offset];
    FuzzCheck(v.size() == std::min(stored, f.capacity), "a value not of its length byte");
    FuzzCheck(std::memcmp(v.data(), &before.bytes[f.offset + 1], v.size()) == 0,
              "a value not the field's characters");
  }

  // Assigning each field the value read back changes at most a length byte
  // that claimed more than the field holds.
  for (const Field& f : fields) f.set(s, f.get(s));
  for (size_t i = 0; i < kSettingsSize; ++i) {
    const Field* lengthOf = nullptr;
    for (const Field& f : fields)
      if (f.offset == i) lengthOf = &f;
    if (lengthOf && before.bytes[i] > lengthOf->capacity)
      FuzzCheck(s.bytes[i] == lengthOf->capacity, "an oversized length byte not cut to the field");
    else
      FuzzCheck(s.bytes[i] == before.bytes[i], "assigning a field its own value changed the record");
  }

  // The rest of the input as a new value for every field in turn: cut to the
  // field, and no other field touched.
  if (size <= kSettingsSize) return;
  std::string_view value(reinterpret_cast<const char*>(data) + kSettingsSize, size - kSettingsSize);
  for (const Field& f : fields) {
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
  for (size_t offset : {0, 41, 74, 77, 90}) oversized[offset] = '\xff';
  return {record, std::string(edited.bytes.begin(), edited.bytes.end()), oversized,
          std::string(kSettingsSize, '\0'), record + "C:\\A\\VERY\\LONG\\DIRECTORY\\NAME\\OF\\FORTY\\PLUS\\"};
}
