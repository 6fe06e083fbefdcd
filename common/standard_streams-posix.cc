#include "common/standard_streams.h"

// POSIX streams have no text mode.
void UseBinaryStandardStreams() {}
