// bench_board DIR AREAS FILES DAYS [consecutive]: writes a board of that
// size for tools/bench.sh. DIR gets VORNEDAL.CFG and a drive C: holding the
// board; every area has its own .FB list of FILES entries. The days all fall
// on one date, or with "consecutive" on one day after another from 01/01/80.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/telegard_writer.h"

namespace fs = std::filesystem;

namespace {

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) {
    std::perror(path.c_str());
    std::exit(1);
  }
}

// An 8-character DOS name: a letter and seven digits.
std::string Numbered(char letter, long n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%07ld", letter, n % 10000000);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: bench_board DIR AREAS FILES DAYS [consecutive]\n");
    return 2;
  }
  fs::path dir = argv[1];
  long areas = std::atol(argv[2]), files = std::atol(argv[3]), days = std::atol(argv[4]);
  fs::path tg = dir / "C:" / "TG";
  fs::create_directories(tg / "DATA");
  fs::create_directories(tg / "FILES");
  fs::create_directories(tg / "BULL");

  Put(dir / "VORNEDAL.CFG", telegard::SettingsFile("C:\\TG\\"));
  Put(tg / "CONFIG.TG", telegard::ConfigFile({"C:\\TG\\DATA\\", "C:\\TG\\BULL\\", "Bench Board"}));

  // The history in slices, so the maker itself stays small.
  {
    std::ofstream out(tg / "DATA" / "HISTORY.DAT", std::ios::binary | std::ios::trunc);
    bool consecutive = argc > 5 && std::string(argv[5]) == "consecutive";
    const std::chrono::sys_days first = std::chrono::year(1980) / 1 / 1;
    for (long d = 0; d < days; ++d) {
      HistoryDay day;
      day.date = "12/22/26";
      if (consecutive) {
        std::chrono::year_month_day ymd{first + std::chrono::days(d)};
        char date[16];
        std::snprintf(date, sizeof date, "%02u/%02u/%02d", unsigned(ymd.month()),
                      unsigned(ymd.day()), int(ymd.year()) % 100);
        day.date = date;
      }
      day.calls = static_cast<uint16_t>(d % 500);
      day.minutesActive = static_cast<uint16_t>(d % 1440);
      day.downloads = static_cast<uint16_t>(d % 97);
      day.downloadKB = static_cast<int32_t>(d % 10000);
      for (int i = 0; i < 19; ++i) day.speedCounts[i] = static_cast<uint16_t>((d + i) % 7);
      out << telegard::HistoryDayBytes(day);
    }
    if (!out) return 1;
  }

  std::vector<FileAreaRecord> list;
  for (long a = 0; a < areas; ++a) {
    std::string name = Numbered('A', a);
    list.push_back({name, "C:\\TG\\FILES\\"});
    std::vector<FileRecord> entries;
    for (long f = 0; f < files; ++f)
      entries.push_back(
          {Numbered('F', f) + ".ZIP", static_cast<uint16_t>((a * 7919 + f * 104729) % 65536)});
    Put(tg / "FILES" / (name + ".FB"), telegard::FileListFile(entries));
  }
  Put(tg / "DATA" / "FAREAS.DAT", telegard::FileAreasFile(list));
  Put(dir / "VORNEDAL.AVD", telegard::TextLines({"; nothing avoided"}));
  return 0;
}
