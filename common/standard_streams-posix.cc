#include "common/standard_streams.h"

#include <unistd.h>

#include <cstdio>

// POSIX streams have no text mode.
void UseBinaryStandardStreams() {}

bool StandardOutputShowsColour() { return isatty(STDOUT_FILENO); }

bool WriteStandardOutputText(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}
