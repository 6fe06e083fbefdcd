// make_demo_board DIR: a small Telegard board for trying vornedal. DIR gets
// VORNEDAL.CFG and the avoid list; its entry "C:" stands for the drive, with
// the board under C:\TELEGARD\. The same DIR always gets the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/telegard_writer.h"

namespace {

namespace fs = std::filesystem;

bool Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

// A fixed sequence, so the board is the same every time.
uint32_t Next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 16) & 0x7FFF;
}
int Around(uint32_t& seed, int base, int spread) {
  return base + static_cast<int>(Next(seed) % (2 * spread + 1)) - spread;
}

std::vector<HistoryDay> July1996() {
  std::vector<HistoryDay> days;
  uint32_t seed = 1996;
  for (int d = 1; d <= 31; ++d) {
    bool weekend = d % 7 == 6 || d % 7 == 0;  // July 6th 1996 was a Saturday
    HistoryDay h;
    char date[11];
    std::snprintf(date, sizeof date, "07/%02d/96", d);
    h.date = date;
    h.calls = static_cast<uint16_t>(Around(seed, weekend ? 62 : 45, 12));
    h.minutesActive = static_cast<uint16_t>(h.calls * Around(seed, 21, 6));
    h.newUsers = static_cast<uint16_t>(Around(seed, 2, 2));
    h.publicPosts = static_cast<uint16_t>(Around(seed, 30, 14));
    h.privatePosts = static_cast<uint16_t>(Around(seed, 11, 6));
    h.netmailPosts = static_cast<uint16_t>(Around(seed, 3, 3));
    h.uploads = static_cast<uint16_t>(Around(seed, 6, 5));
    h.downloads = static_cast<uint16_t>(Around(seed, 28, 12));
    h.uploadKB = h.uploads * Around(seed, 380, 250);
    h.downloadKB = h.downloads * Around(seed, 420, 260);
    // Today's callers by speed: mostly 14.4k and 28.8k modems.
    int left = h.calls;
    const int share[19] = {1, 1, 0, 3, 1, 1, 2, 1, 20, 3, 2, 2, 1, 2, 30, 2, 1, 1, 1};
    for (int i = 18; i >= 0 && left > 0; --i) {
      int n = std::min(left, h.calls * share[i] / 75 + static_cast<int>(Next(seed) % 2));
      h.speedCounts[i] = static_cast<uint16_t>(n);
      left -= n;
    }
    h.speedCounts[14] = static_cast<uint16_t>(h.speedCounts[14] + left);
    days.push_back(h);
  }
  return days;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_board DIR\n");
    return 2;
  }
  fs::path dir = argv[1];
  fs::path tg = dir / "C:" / "TELEGARD";
  const std::string files = "C:\\TELEGARD\\FILES\\";

  std::vector<FileAreaRecord> areas = {
      {"UTILS", files},  {"COMMS", files},   {"GAMES", files},
      {"SYSOP", files},  // left out by the avoid list
      {"GFX", files},    {"NEWUPLDS", files},  // its list is missing
  };
  std::vector<std::pair<std::string, std::vector<FileRecord>>> lists = {
      {"UTILS", {{"PKZ204G.EXE", 318}, {"ARJ241A.EXE", 205}, {"LHA255.EXE", 97},
                 {"4DOS551.ZIP", 142}, {"QEDIT30.ZIP", 61}, {"LIST90.ZIP", 188}}},
      {"COMMS", {{"TELIX351.ZIP", 156}, {"TM200.ZIP", 74}, {"FD224.ZIP", 39},
                 {"NODELIST.ZIP", 243}}},
      {"GAMES", {{"DOOM19S.ZIP", 412}, {"WOLF3D14.ZIP", 266}, {"COMMKEEN.ZIP", 131},
                 {"LORD400.ZIP", 87}, {"TW2002.ZIP", 54}, {"SCORCH15.ZIP", 199}}},
      {"SYSOP", {{"TG30KEY.ZIP", 950}, {"USERS.BAK", 12}}},
      {"GFX", {{"CSHOW899.ZIP", 44}, {"PV31.ZIP", 23}, {"NEPTUNE.GIF", 8}}},
  };

  bool ok = Put(dir / "VORNEDAL.CFG", telegard::SettingsFile("C:\\TELEGARD\\")) &&
            Put(dir / "VORNEDAL.AVD",
                telegard::TextLines({"; Areas left out of the bulletin", "SYSOP"})) &&
            Put(tg / "CONFIG.TG",
                telegard::ConfigFile({"C:\\TELEGARD\\DATA\\", "C:\\TELEGARD\\BULLETIN\\",
                                     "|14The Rusty |12Modem"})) &&
            Put(tg / "DATA" / "HISTORY.DAT", telegard::HistoryFile(July1996())) &&
            Put(tg / "DATA" / "FAREAS.DAT", telegard::FileAreasFile(areas));
  for (const auto& [name, list] : lists)
    ok = ok && Put(tg / "FILES" / (name + ".FB"), telegard::FileListFile(list));
  fs::create_directories(tg / "BULLETIN");
  if (!ok) {
    std::fprintf(stderr, "make_demo_board: cannot write under %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
