#include "viewer/read_input.h"

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/disk_interface.h"
#include "common/io_error.h"

int ReadWholeFile(DiskInterface& disk, std::string_view name, std::string* out, size_t limit) {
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
    if (static_cast<size_t>(got) > limit - out->size()) {
      file->Close();
      out->clear();
      return kTooLarge;
    }
    out->append(reinterpret_cast<const char*>(buf), got);
  }
  return file->Close();
}

int ReadStandardInput(std::string* out, size_t limit) {
  char buf[64 * 1024];
  for (;;) {
    ssize_t got = read(STDIN_FILENO, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno == EBADF ? kInvalidHandle : DosErrorFromErrno(errno);
    if (got == 0) return 0;
    if (static_cast<size_t>(got) > limit - out->size()) {
      out->clear();
      return kTooLarge;
    }
    out->append(buf, got);
  }
}

std::string FailureText(int code) {
  switch (code) {
    case kFileNotFound:
    case kPathNotFound: return "No such file or directory";
    case kTooManyOpenFiles: return "Too many open files";
    case kAccessDenied: return "Permission denied";
    case kInvalidHandle: return "Bad file descriptor";
    case kDiskWriteError: return "No space left on device";
    case kWriteProtected: return "Read-only file system";
    case kDriveNotReady: return "No such device or address";
    case kTooLarge: return "File too large";
    default: return "Input/output error";
  }
}
