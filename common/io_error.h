// DOS error codes, and a failed file operation (IoError), which ends the
// program with its code.
#pragma once

#include <stdexcept>
#include <string>

enum DosError : int {
  kDosOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kSharingViolation = 32,  // another program holds the file; the run reports it as 5
  kDiskReadError = 100,   // a record that cannot be read whole
  kDiskWriteError = 101,  // a write that cannot be completed
  kWriteProtected = 150,
  kDriveNotReady = 152,
  kDeviceWriteFault = 160,
  kDeviceReadFault = 161,
  kHardwareFailure = 162,
};

// Maps an errno value to the DOS code the programs report; never 0.
int DosErrorFromErrno(int err);

// A failed file operation: the program ends with "Runtime error NNN at <where>."
struct IoError : std::runtime_error {
  IoError(int code, std::string where);
  int code;
  std::string where;
};

// The line a failed file operation leaves on standard output, without line end.
std::string RuntimeErrorLine(const IoError& e);
