#include "common/io_error.h"

#include <cstdio>

IoError::IoError(int c, std::string w)
    : std::runtime_error("I/O error"), code(c), where(std::move(w)) {}

std::string RuntimeErrorLine(const IoError& e) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", e.code);
  return std::string("Runtime error ") + digits + " at " + e.where + ".";
}
