// The fuzz targets: each feeds arbitrary bytes to one reader of the programs,
// through the same functions the programs call, and stops the process on
// anything a sanitizer would not see (a broken invariant of that reader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Console;
class DiskInterface;

struct FuzzTarget {
  const char* name;
  void (*run)(const uint8_t* data, size_t size);
  // Starting inputs, made with the project's own writers.
  std::vector<std::string> (*seeds)();
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

// Aborts with a message when cond is false.
void FuzzCheck(bool cond, const char* what);

// The input as the bytes of a file; the targets that read files put them on
// a memory disk.
inline std::string_view FuzzBytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A temporary directory of this process for the named target, made once and
// removed at exit; entered (made the current directory) on every call. Only
// the resolver of host paths needs one.
const std::string& EnterFuzzDir(const char* name);
// Where a run's "Runtime error" lines go.
std::FILE* FuzzSink();

// Runs load on an in-memory console and a memory disk holding the input as
// the file name; the status the program would end with, 0 when it goes on.
int RunOnFile(std::string_view name, const uint8_t* data, size_t size,
              const std::function<void(Console&, DiskInterface&)>& load);

void FuzzSettingsRecord(const uint8_t* data, size_t size);
std::vector<std::string> SettingsRecordSeeds();
void FuzzLoadSettings(const uint8_t* data, size_t size);
std::vector<std::string> LoadSettingsSeeds();
void FuzzPipeText(const uint8_t* data, size_t size);
std::vector<std::string> PipeTextSeeds();
void FuzzKeyDecoder(const uint8_t* data, size_t size);
std::vector<std::string> KeyDecoderSeeds();
void FuzzDosPath(const uint8_t* data, size_t size);
std::vector<std::string> DosPathSeeds();
void FuzzConfigTg(const uint8_t* data, size_t size);
std::vector<std::string> ConfigTgSeeds();
void FuzzHistory(const uint8_t* data, size_t size);
std::vector<std::string> HistorySeeds();
void FuzzHistoryDays(const uint8_t* data, size_t size);
std::vector<std::string> HistoryDaysSeeds();
void FuzzFileAreas(const uint8_t* data, size_t size);
std::vector<std::string> FileAreasSeeds();
void FuzzAvoidList(const uint8_t* data, size_t size);
std::vector<std::string> AvoidListSeeds();
void FuzzEditor(const uint8_t* data, size_t size);
std::vector<std::string> EditorSeeds();
void FuzzViewer(const uint8_t* data, size_t size);
std::vector<std::string> ViewerSeeds();
