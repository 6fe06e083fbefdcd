#include "tools/fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "common/memory_console.h"
#include "common/memory_disk.h"
#include "common/program.h"
#include "testing/test_dir.h"

const std::vector<FuzzTarget>& FuzzTargets() {
  static const std::vector<FuzzTarget> kTargets = {
      {"settings_record", FuzzSettingsRecord, SettingsRecordSeeds},
      {"load_settings", FuzzLoadSettings, LoadSettingsSeeds},
      {"pipe_text", FuzzPipeText, PipeTextSeeds},
      {"key_decoder", FuzzKeyDecoder, KeyDecoderSeeds},
      {"dos_path", FuzzDosPath, DosPathSeeds},
      {"config_tg", FuzzConfigTg, ConfigTgSeeds},
      {"history", FuzzHistory, HistorySeeds},
      {"history_days", FuzzHistoryDays, HistoryDaysSeeds},
      {"file_areas", FuzzFileAreas, FileAreasSeeds},
      {"avoid_list", FuzzAvoidList, AvoidListSeeds},
      {"editor", FuzzEditor, EditorSeeds},
      {"viewer", FuzzViewer, ViewerSeeds},
  };
  return kTargets;
}

const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& t : FuzzTargets())
    if (name == t.name) return &t;
  return nullptr;
}

void FuzzCheck(bool cond, const char* what) {
  if (cond) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

const std::string& EnterFuzzDir(const char* name) {
  static std::map<std::string, std::unique_ptr<TestDir>> dirs;
  std::unique_ptr<TestDir>& dir = dirs[name];
  if (!dir) dir = std::make_unique<TestDir>();
  dir->Enter();
  return dir->Path();
}

std::FILE* FuzzSink() {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}

int RunOnFile(std::string_view name, const uint8_t* data, size_t size,
              const std::function<void(Console&, DiskInterface&)>& load) {
  MemoryDisk disk;
  disk.Put(std::string(name), FuzzBytes(data, size));
  MemoryConsole console;
  return RunProgram(console, [&] { load(console, disk); }, FuzzSink());
}
