#include "common/io_error.h"

#include <cerrno>
#include <cstdio>

int DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return kHardwareFailure;  // a failure without a cause is still a failure
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST: return kAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskWriteError;
    case EROFS: return kWriteProtected;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EAGAIN:
    case ETIMEDOUT: return kDriveNotReady;
    case EIO:
    default: return kHardwareFailure;
  }
}

IoError::IoError(int c, std::string w)
    : std::runtime_error("I/O error"), code(c), where(std::move(w)) {}

std::string RuntimeErrorLine(const IoError& e) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", e.code);
  return std::string("Runtime error ") + digits + " at " + e.where + ".";
}
