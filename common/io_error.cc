#include "common/io_error.h"

#include <cstdio>

#include "common/terminal_safe.h"

IoError::IoError(int c, std::string w)
    : std::runtime_error("I/O error"), code(c), where(std::move(w)) {}

std::string RuntimeErrorLine(const IoError& e) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", e.code);
  return std::string("Runtime error ") + digits + " at " + TerminalSafe(e.where, QuotedBytes::kRaw) + ".";
}
