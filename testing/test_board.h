// A small complete board, made by the record writer: VORNEDAL.CFG names TG\,
// whose CONFIG.TG puts the data in TG\DATA\ and the bulletin in TG\BULL\.
// Tests change the members, then Write() it into a test directory or Put()
// it on a memory disk.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/memory_disk.h"
#include "common/settings.h"
#include "testing/test_dir.h"
#include "tools/telegard_writer.h"

struct TestBoard {
  BulletinSettings settings = Defaults();
  std::string dataPath = "TG\\DATA\\";
  std::string bulletinDir = "TG\\BULL\\";
  std::string boardName = "|14Test |12Board";
  std::vector<HistoryDay> history = {
      {.date = "07/31/96", .speedCounts = {1, 0, 0, 2}, .minutesActive = 300, .calls = 12},
      {.date = "08/01/96", .speedCounts = {0, 1, 0, 0, 0, 0, 3}, .minutesActive = 200, .calls = 4},
  };
  std::vector<FileAreaRecord> areas = {
      {.listName = "GAMES", .listDir = "TG\\FILES\\"},
      {.listName = "UTILS", .listDir = "TG\\FILES\\"},
  };
  // Host paths relative to the board, with their files.
  std::vector<std::pair<std::string, std::vector<FileRecord>>> lists = {
      {"TG/FILES/GAMES.FB", {{"DOOM.ZIP", 40}, {"TETRIS.ZIP", 12}}},
      {"TG/FILES/UTILS.FB", {{"PKZ204G.EXE", 25}}},
  };
  std::vector<std::string> avoidLines = {"; areas left out"};

  static BulletinSettings Defaults() {
    BulletinSettings s;
    SetDefaults(s);
    s.setConfigPath("TG\\");
    return s;
  }

  // Each file's path relative to the board, with its bytes.
  std::vector<std::pair<std::string, std::string>> Files() const {
    std::vector<std::pair<std::string, std::string>> out = {
        {"VORNEDAL.CFG", telegard::SettingsFile(settings)},
        {"TG/CONFIG.TG", telegard::ConfigFile({dataPath, bulletinDir, boardName})},
        {"TG/DATA/HISTORY.DAT", telegard::HistoryFile(history)},
        {"TG/DATA/FAREAS.DAT", telegard::FileAreasFile(areas)},
    };
    for (const auto& [path, files] : lists) out.emplace_back(path, telegard::FileListFile(files));
    out.emplace_back("VORNEDAL.AVD", telegard::TextLines(avoidLines));
    return out;
  }

  void Write(const TestDir& dir) const {
    for (const auto& [path, bytes] : Files()) dir.Write(path, bytes);
    std::filesystem::create_directories(dir / "TG/BULL");
  }

  void Put(MemoryDisk& disk) const {
    for (const auto& [path, bytes] : Files()) disk.Put(path, bytes);
    disk.AddFolder("TG/BULL");
  }
};

// What a failed run must leave in the bulletin directory TG/BULL of a board.
inline constexpr char kOldBulletin[] = "the bulletin of yesterday\r\n";

// The names in a board's bulletin directory, each followed by a space.
inline std::string BulletinDirListing(const TestDir& board) {
  std::string names;
  for (const auto& e : std::filesystem::directory_iterator(board / "TG/BULL"))
    names += e.path().filename().string() + " ";
  return names;
}
