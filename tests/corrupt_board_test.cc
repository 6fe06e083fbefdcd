// vornedal over boards spoiled on purpose: every run must end by itself with
// status 0 or a documented code, never by a signal, and leave either the old
// bulletin or a whole new one, with nothing else in the bulletin directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "common/settings.h"
#include "board/file_scan.h"
#include "board/history.h"
#include "board/system_config.h"
#include "testing/headless_run.h"
#include "testing/test_board.h"

namespace {

namespace fs = std::filesystem;


// The board's files, with the offsets of their counted strings' length bytes
// and the size of their records, from the records' layouts.
struct BoardFile {
  const char* path;
  std::vector<size_t> lengthBytes;
  size_t recordSize;
};

std::vector<size_t> SettingsLengthBytes() {
  std::vector<size_t> offsets;
  for (const CountedField& f : SettingsFields()) offsets.push_back(f.offset);
  return offsets;
}

const std::vector<BoardFile> kFiles = {
    {"VORNEDAL.CFG", SettingsLengthBytes(), kSettingsSize},
    {"TG/CONFIG.TG", CountedOffsets(kSystemConfigLayout), kSystemConfigLayout.size},
    {"TG/DATA/HISTORY.DAT", CountedOffsets(kHistoryLayout), kHistoryLayout.size},
    {"TG/DATA/FAREAS.DAT", CountedOffsets(kFileAreaLayout), kFileAreaLayout.size},
    {"TG/FILES/GAMES.FB", CountedOffsets(kFileLayout), kFileLayout.size},
    {"TG/FILES/UTILS.FB", CountedOffsets(kFileLayout), kFileLayout.size},
    {"VORNEDAL.AVD", {}, 0},
};

bool Documented(int status) {
  for (int s : {0, 1, 2, 3, 5, 100, 101})
    if (status == s) return true;
  return status >= 150 && status <= 162;
}

// Runs vornedal on a board made by the writer and then spoiled, and checks
// how it ended. A run still going after a generous wait is killed and fails.
void RunSpoiled(const std::string& what, const std::function<void(TestDir&)>& spoil) {
  SCOPED_TRACE(what);
  TestDir dir;
  TestBoard board;
  board.avoidLines = {"; nothing left out", "NOSUCH"};
  board.Write(dir);
  dir.Write("TG/BULL/VORNEDAL.MSG", kOldBulletin);
  spoil(dir);
  HeadlessRun run = RunHeadless(dir.Path(), "timeout -s KILL 60 " VORNEDAL_BIN);
  int s = run.status;
  EXPECT_TRUE(Documented(s)) << "status " << s << "\n" << run.out << run.err;
  std::string names = BulletinDirListing(dir);
  if (s == 0) {
    // A spoiled outputFile puts the bulletin under another name; nothing
    // half-written may stay beside it.
    EXPECT_EQ(names.find(" ."), std::string::npos) << names;
    EXPECT_NE(names[0], '.') << names;
    if (names == "VORNEDAL.MSG ") {
      // Whole: its 22 lines at least (a spoiled text may hold line ends of
      // its own), the last one ended.
      std::string bulletin = dir.Read("TG/BULL/VORNEDAL.MSG");
      size_t lines = 0;
      for (size_t at = bulletin.find("\r\n"); at != std::string::npos;
           at = bulletin.find("\r\n", at + 2))
        ++lines;
      EXPECT_GE(lines, 22u);
      EXPECT_TRUE(bulletin.ends_with("\r\n"));
    }
  } else {
    EXPECT_EQ(names, "VORNEDAL.MSG ");
    EXPECT_EQ(dir.Read("TG/BULL/VORNEDAL.MSG"), kOldBulletin);
  }
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(CorruptBoard, FlippedBytes) {
  for (const BoardFile& f : kFiles) {
    // Seeds 1 to 3 change about one byte in eight, 4 to 6 just four bytes.
    for (unsigned seed = 1; seed <= 6; ++seed) {
      RunSpoiled(std::string(f.path) + " flipped, seed " + std::to_string(seed), [&](TestDir& d) {
        std::string bytes = Slurp(d / f.path);
        std::mt19937 rng(seed);
        if (seed <= 3) {
          for (char& c : bytes)
            if (rng() % 8 == 0) c = static_cast<char>(rng());
        } else {
          for (int i = 0; i < 4 && !bytes.empty(); ++i)
            bytes[rng() % bytes.size()] ^= static_cast<char>(1 + rng() % 255);
        }
        Put(d / f.path, bytes);
      });
    }
  }
}

TEST(CorruptBoard, LengthBytesOf255) {
  // In every record of the file, the given length bytes.
  auto spoil = [](TestDir& d, const BoardFile& f, const std::vector<size_t>& offsets) {
    std::string bytes = Slurp(d / f.path);
    for (size_t at = 0; at < bytes.size(); at += f.recordSize)
      for (size_t offset : offsets)
        if (at + offset < bytes.size()) bytes[at + offset] = '\xff';
    Put(d / f.path, bytes);
  };
  for (const BoardFile& f : kFiles) {
    if (f.lengthBytes.empty()) continue;
    RunSpoiled(std::string(f.path) + " with every length byte 255",
               [&](TestDir& d) { spoil(d, f, f.lengthBytes); });
    // One at a time, so that a field read late is reached too.
    for (size_t offset : f.lengthBytes)
      RunSpoiled(
          std::string(f.path) + " with the length byte at " + std::to_string(offset) + " 255",
          [&](TestDir& d) { spoil(d, f, {offset}); });
  }
}

TEST(CorruptBoard, RecordsCutShortAndEmptyFiles) {
  for (const BoardFile& f : kFiles) {
    RunSpoiled(std::string(f.path) + " empty", [&](TestDir& d) { fs::resize_file(d / f.path, 0); });
    RunSpoiled(std::string(f.path) + " one byte short",
               [&](TestDir& d) { fs::resize_file(d / f.path, fs::file_size(d / f.path) - 1); });
    RunSpoiled(std::string(f.path) + " cut inside its first record", [&](TestDir& d) {
      fs::resize_file(d / f.path,
                      std::min<uintmax_t>(fs::file_size(d / f.path), 1 + f.recordSize / 2));
    });
  }
}

TEST(CorruptBoard, HugeFiles) {
  // Sparse files: large to read, cheap to make.
  const uintmax_t huge = 64u << 20;
  for (const BoardFile& f : kFiles) {
    RunSpoiled(std::string(f.path) + " grown to 64 MB", [&](TestDir& d) {
      fs::resize_file(d / f.path, huge - huge % std::max<size_t>(f.recordSize, 1));
    });
    RunSpoiled(std::string(f.path) + " grown to 64 MB and a byte",
               [&](TestDir& d) { fs::resize_file(d / f.path, huge + 1); });
  }
  RunSpoiled("an avoid list of one endless line",
             [](TestDir& d) { Put(d / "VORNEDAL.AVD", std::string(8 << 20, 'A')); });
}

}  // namespace
