// The editor's whole run over any VORNEDAL.CFG and any keys. The first byte
// picks whether the file is there; then come its bytes (at most 103), then
// the keys. When the keys run out the break key ends the run.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/disk_interface.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/settings.h"
#include "editor/editor_run.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {
std::string FileBytes() {
  std::ifstream in(kSettingsFileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

void FuzzEditor(const uint8_t* data, size_t size) {
  if (size == 0) return;
  EnterFuzzDir("editor");
  bool present = !(data[0] & 1);
  size_t fileSize = present ? std::min(size - 1, kSettingsSize) : 0;
  std::filesystem::remove(kSettingsFileName);
  if (present) WriteFuzzFile(kSettingsFileName, data + 1, fileSize);
  std::string before = FileBytes();

  MemoryConsole console;
  for (size_t i = 1 + fileSize; i < size; ++i) console.keys.push_back(data[i]);
  BulletinSettings settings;
  int status = RunProgram(console, [&] { RunEditor(console, RealDisk(), settings); }, FuzzSink());
  std::string after = FileBytes();
  const ScreenModel& m = console.Model();
  FuzzCheck(m.col >= 1 && m.col <= 80 && m.row >= 1 && m.row <= 25, "cursor off the screen");

  if (present && fileSize < kSettingsSize) {
    FuzzCheck(status == 100 && after == before, "a short VORNEDAL.CFG not left alone with 100");
    return;
  }
  FuzzCheck(status == 0 || status == 255, "an editor run ended with an unexpected status");
  std::string record(settings.bytes.begin(), settings.bytes.end());
  if (status == 0) {
    FuzzCheck(after == record, "the saved file is not the record edited");
  } else if (present) {
    FuzzCheck(after == before, "a run ended before Q changed the file");
  } else {
    BulletinSettings fresh;
    SetDefaults(fresh);
    FuzzCheck(after == std::string(fresh.bytes.begin(), fresh.bytes.end()),
              "a created file that is not the fresh record");
  }
}

std::vector<std::string> EditorSeeds() {
  BulletinSettings fresh;
  SetDefaults(fresh);
  std::string record(fresh.bytes.begin(), fresh.bytes.end());
  std::string present(1, '\0'), absent(1, '\1');
  return {
      present + record + "Q",
      absent + "AC:\\BBS\\\rB\x08\x08X.MSG\rQ",
      present + record + "D15\rE7\rG\x1b" "P" "q",
      present + record + "A" + std::string(60, 'x') + "\r" + std::string("\0\x4b\0\x47\0\x53", 6) +
          "\rQ",
      present + record.substr(0, 40),
      absent + "ZZZ",
  };
}
