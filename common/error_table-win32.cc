// The one table from Win32 errors to DOS codes. Most Win32 codes below 32
// are the DOS codes themselves; the device errors of the critical-error
// handler (19 to 31) become 150 to 162, as a DOS program reports them.
#include <windows.h>

#include <cerrno>

#include "common/io_error.h"
#include "common/win32_error.h"

int DosErrorFromWin32(unsigned long error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file (Telegard)
    case ERROR_LOCK_VIOLATION:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_CANNOT_MAKE:
    case ERROR_DELETE_PENDING:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2: return kAccessDenied;
    case ERROR_INVALID_HANDLE: return kInvalidHandle;
    case ERROR_HANDLE_EOF: return kDiskReadError;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_FILE_TOO_LARGE: return kDiskWriteError;
    case ERROR_WRITE_PROTECT: return kWriteProtected;
    case ERROR_BAD_UNIT: return 151;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_NO_MEDIA_IN_DRIVE: return kDriveNotReady;
    case ERROR_BAD_COMMAND: return 153;
    case ERROR_CRC: return 154;
    case ERROR_BAD_LENGTH: return 155;
    case ERROR_SEEK: return 156;
    case ERROR_NOT_DOS_DISK: return 157;
    case ERROR_SECTOR_NOT_FOUND: return 158;
    case ERROR_OUT_OF_PAPER: return 159;
    case ERROR_WRITE_FAULT: return kDeviceWriteFault;
    case ERROR_READ_FAULT: return kDeviceReadFault;
    default: return kHardwareFailure;
  }
}

// The C runtime's errno, for the few reads that go through it (standard input).
int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST: return kAccessDenied;
    case ENOSPC:
    case EFBIG: return kDiskWriteError;
    case EROFS: return kWriteProtected;
    case ENXIO:
    case ENODEV:
    case EAGAIN: return kDriveNotReady;
    default: return kHardwareFailure;
  }
}
