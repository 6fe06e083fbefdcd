#include "common/standard_streams.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>

// The C runtime's text mode would turn LF into CR LF and stop reading at
// byte 26.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

namespace {
DWORD originalOutMode;
void RestoreOutMode() { SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), originalOutMode); }
}  // namespace

// A console older than Windows 10 refuses the mode: no colour there.
bool StandardOutputShowsColour() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode;
  if (out == INVALID_HANDLE_VALUE || !GetConsoleMode(out, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  if (!SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
  originalOutMode = mode;
  std::atexit(RestoreOutMode);
  return true;
}
