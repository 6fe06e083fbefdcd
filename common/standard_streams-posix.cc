#include "common/standard_streams.h"

#include <unistd.h>

// POSIX streams have no text mode.
void UseBinaryStandardStreams() {}

bool StandardOutputShowsColour() { return isatty(STDOUT_FILENO); }
