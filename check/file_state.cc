#include "check/file_state.h"

#include <filesystem>

#include "check/host_words.h"
#include "common/io_error.h"

std::string ShownFolder(const std::string& folder) {
  if (folder.empty()) return std::filesystem::current_path().string();
  return folder;
}

void NoteRead(FileState* f, const FileUse& use, int readCode) {
  if (use.recordSize) {
    uint64_t size = use.recordSize;
    f->records = use.firstRecordOnly ? (f->bytes >= size ? 1 : 0) : f->bytes / size;
    if (readCode == kDiskReadError) {
      f->kind = FileState::kCutShort;
      f->cutAt = f->records * size;
    }
  }
  if (readCode && readCode != kDiskReadError) {
    f->kind = FileState::kReadFailed;
    f->code = readCode;
    f->hints.push_back("a read failed: " + DosCodeWords(readCode));
  } else if (readCode) {
    f->code = readCode;
  }
}
