#include "check/file_state.h"

#include <filesystem>

#include "check/host_words.h"
#include "board/watching_disk.h"
#include "common/disk_interface.h"
#include "common/disk_realisation.h"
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

bool StandsAsFifo(DiskInterface& disk, std::string_view dosName) {
  FileStat st;
  return disk.Stat(dosName, &st) == 0 && st.type == FileStat::kFifo;
}

FileState DescribeFile(DiskInterface& disk, const std::string& dosName, const FileUse& use,
                       int openCode, int readCode) {
  FileState f;
  f.dosName = dosName;
  f.recordSize = use.recordSize;
  // Looked at on the host, the name would stop at the NUL and describe
  // the file before it, which the run never opens.
  if (NulAt(dosName) != std::string::npos) {
    f.kind = FileState::kOpenFailed;
    f.code = openCode;
    f.hints.push_back(kNulInNameWords);
    return f;
  }
  FileStat entry;
  bool there = !dosName.empty() && disk.Stat(dosName, &entry) == 0;
  if (there) f.bytes = entry.size;
  HostPlace place = PlaceOf(disk, dosName, there);
  f.host = place.host;
  f.realHost = place.realHost;
  f.missingPart = place.missingPart;
  f.lookedIn = place.lookedIn;

  if (openCode == kNotOpenedWouldBlock) {
    f.kind = FileState::kWouldBlock;
    f.hints.push_back(
        "a FIFO stands where the file should be: the run would wait there for a "
        "writer, until broken off with Ctrl-C (status 255); the check does not open it");
    return f;
  }
  if (!openCode) {
    NoteRead(&f, use, readCode);
    return f;
  }
  f.code = openCode;
  if (place.device) {
    f.kind = FileState::kNoAccess;
    f.hints.push_back(
        "the name holds a DOS device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9): "
        "Windows would open the device, so the run refuses it");
    f.hints.push_back("rename the file, and the name in the settings");
  } else if (place.unlisted) {
    f.kind = FileState::kNoAccess;
    f.hints = UnlistedHints(disk, place);
  } else if (!there || openCode == kFileNotFound || openCode == kPathNotFound) {
    f.kind = FileState::kMissing;
    if (dosName.empty())
      f.hints.push_back("the name is empty");
    else if (!place.missingPart.empty())
      f.hints = WhyMissing(disk, place.missingPart, place.lookedIn);
    if (f.hints.empty()) f.hints.push_back("the entry is there but cannot be reached");
  } else if (entry.type == FileStat::kFolder) {
    f.kind = FileState::kFolderInTheWay;
    f.hints.push_back("a folder stands where the file should be: " + f.host);
  } else if (openCode == kAccessDenied) {
    f.kind = FileState::kNoAccess;
    f.hints = NoAccessHints(disk, place, use.recordSize == 0);
  } else if (openCode == kWriteProtected) {
    f.kind = FileState::kNoAccess;
    f.hints.push_back(WriteProtectedHint());
  } else {
    f.kind = FileState::kOpenFailed;
    f.hints.push_back("cannot be opened: " + DosCodeWords(openCode));
  }
  return f;
}
