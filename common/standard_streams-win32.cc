#include "common/standard_streams.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

// The C runtime's text mode would turn LF into CR LF and stop reading at
// byte 26.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
