#include "viewer/read_input.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/disk_interface.h"
#include "common/io_error.h"

int ReadWholeFile(DiskInterface& disk, std::string_view name, std::string* out) {
  std::unique_ptr<DiskFile> file;
  if (int code = disk.OpenForReading(name, &file)) return code;
  uint8_t buf[64 * 1024];
  for (;;) {
    long got = file->Read(buf, sizeof buf);
    if (got < 0) {
      file->Close();
      return static_cast<int>(-got);
    }
    if (got == 0) break;
    out->append(reinterpret_cast<const char*>(buf), got);
  }
  return file->Close();
}

int ReadStandardInput(std::string* out) {
  char buf[64 * 1024];
  for (;;) {
    ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EBADF ? kInvalidHandle : DosErrorFromErrno(errno);
    if (got == 0) return 0;
    out->append(buf, got);
  }
}

std::string FailureText(int code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kInvalidHandle: return "not open for reading";
    case kDiskReadError: return "read error";
    case kDiskWriteError: return "write error (disk full?)";
    case kWriteProtected: return "write-protected";
    case kDriveNotReady: return "device not ready";
    default: return "I/O error " + std::to_string(code);
  }
}
