// The editor's whole run over any VORNEDAL.CFG and any keys. The first byte
// picks whether the file is there; then come its bytes (at most 103), then
// the keys. When the keys run out the break key ends the run.
//
// Only the first kMostResets P keys of an input are typed, at the command
// row or in an entry alike. As a command each one clears and redraws the
// whole screen, and libFuzzer counts every further redraw as new coverage,
// so without a limit most of its time went into inputs pressing P dozens or
// hundreds of times. A reset after edits, one after another and one before Q
// stay within reach.
#include <algorithm>

#include "common/memory_disk.h"
#include "common/memory_console.h"
#include "common/program.h"
#include "common/settings.h"
#include "editor/editor_run.h"
#include "tools/fuzz/fuzz_targets.h"

namespace {
constexpr int kMostResets = 3;
}  // namespace

void FuzzEditor(const uint8_t* data, size_t size) {
  if (size == 0) return;
  MemoryDisk disk;
  bool present = !(data[0] & 1);
  size_t fileSize = present ? std::min(size - 1, kSettingsSize) : 0;
  if (present) disk.Put(kSettingsFileName, FuzzBytes(data + 1, fileSize));
  std::string before = disk.Content(kSettingsFileName).value_or("");

  MemoryConsole console;
  int resets = 0;
  for (size_t i = 1 + fileSize; i < size; ++i) {
    if ((data[i] == 'P' || data[i] == 'p') && ++resets > kMostResets) continue;
    console.keys.push_back(data[i]);
  }
  BulletinSettings settings;
  int status = RunProgram(console, [&] { RunEditor(console, disk, settings); }, FuzzSink());
  std::string after = disk.Content(kSettingsFileName).value_or("");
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
