// hold_file FILE SHARING MS: opens FILE for reading as a caller's program
// would, says "held" on standard output, keeps it open MS milliseconds,
// then closes it. SHARING: "rw" (FILE_SHARE_READ | FILE_SHARE_WRITE, as a
// DOS emulator opens a file), "rwd" (with FILE_SHARE_DELETE too), "r"
// (FILE_SHARE_READ) or "none". For the tests of a bulletin replaced while
// it is read.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: hold_file FILE rw|rwd|r|none MS\n");
    return 2;
  }
  DWORD share = 0;
  if (std::strcmp(argv[2], "rw") == 0) share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  else if (std::strcmp(argv[2], "rwd") == 0) share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  else if (std::strcmp(argv[2], "r") == 0) share = FILE_SHARE_READ;
  HANDLE h = CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atol(argv[3])));
  CloseHandle(h);
  return 0;
}
