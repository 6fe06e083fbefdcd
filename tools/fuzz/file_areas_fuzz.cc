// ScanFileAreas over a FAREAS.DAT and the .FB lists it names. The input is
// FAREAS.DAT, then each list after a separator: the lists are L0.FB, L1.FB
// and so on, at the root of the disk, which the seeds' areas name.
#include <string_view>

#include "common/memory_disk.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "board/file_scan.h"
#include "tools/fuzz/fuzz_targets.h"
#include "tools/telegard_writer.h"

namespace {
constexpr std::string_view kSeparator = "--FB--";
constexpr int kMaxLists = 16;
}  // namespace

void FuzzFileAreas(const uint8_t* data, size_t size) {
  MemoryDisk disk;
  std::string_view rest = FuzzBytes(data, size);
  size_t cut = rest.find(kSeparator);
  disk.Put("FAREAS.DAT", rest.substr(0, cut));
  int lists = 0;
  while (cut != std::string_view::npos && lists < kMaxLists) {
    rest = rest.substr(cut + kSeparator.size());
    cut = rest.find(kSeparator);
    disk.Put("L" + std::to_string(lists++) + ".FB", rest.substr(0, cut));
  }

  MemoryConsole console;
  AvoidList avoid;
  avoid.entries[0] = "L1";
  TopFiles top;
  int status = RunProgram(
      console, [&] { ScanFileAreas(console, disk, "", avoid, top); }, FuzzSink());

  FuzzCheck(status == 0 || status == 100, "a scan ended with an unexpected status");
  if (status) return;
  for (int j = 0; j < kTopFileSlots; ++j) {
    FuzzCheck(top.slots[j].name.size() <= kTopFileNameMax,
              "a ranked name longer than 12 characters");
    if (j)
      FuzzCheck(top.slots[j - 1].downloads >= top.slots[j].downloads, "the ranking out of order");
  }
}

std::vector<std::string> FileAreasSeeds() {
  using telegard::FileListFile;
  std::string areas =
      telegard::FileAreasFile({{"L0", ""}, {"L1", ""}, {"", ""}, {"L2", ""}, {"L9", ""}});
  std::string sep(kSeparator);
  std::string l0 =
      FileListFile({{"DOOM.ZIP", 40}, {"TETRIS.ZIP", 12}, {"A_VERY_LONG_NAME.ZIP", 65535}});
  std::string l2 = FileListFile({{"PKZ204G.EXE", 25}, {"X", 0}, {"Y", 40}, {"Z", 32768}});
  return {areas + sep + l0 + sep + l0 + sep + l2, areas.substr(0, 500) + sep + l0,
          areas + sep + l0.substr(0, 200) + sep + sep + l2, areas};
}
