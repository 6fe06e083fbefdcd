#include <cerrno>

#include "common/io_error.h"
#include "common/system_calls-posix.h"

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
    case EAGAIN:
    case ETIMEDOUT: return kDriveNotReady;
    case EIO: return kHardwareFailure;
    default: return SystemOnlyDosError(err);
  }
}
