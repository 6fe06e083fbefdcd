#include "check/host_words.h"

#include "common/io_error.h"

std::string DosCodeWords(int code) {
  const char* words = "a failed file operation";
  switch (code) {
    case kFileNotFound:
      words = "file not found";
      break;
    case kPathNotFound:
      words = "path not found";
      break;
    case kTooManyOpenFiles:
      words = "too many open files";
      break;
    case kAccessDenied:
      words = "access denied";
      break;
    case kDiskReadError:
      words = "a record that cannot be read whole";
      break;
    case kDiskWriteError:
      words = "a write that cannot be completed";
      break;
    case kWriteProtected:
      words = "write-protected: a read-only file system";
      break;
    case kDriveNotReady:
      words = "drive not ready";
      break;
    case kDeviceWriteFault:
      words = "device write fault";
      break;
    case kDeviceReadFault:
      words = "device read fault";
      break;
    case kHardwareFailure:
      words = "hardware failure";
      break;
  }
  return std::to_string(code) + " (" + words + ")";
}
