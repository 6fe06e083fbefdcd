// console_size COLS ROWS LATER_COLS LATER_ROWS MS PROGRAM [ARG...]: sets the
// console window to COLS x ROWS, runs PROGRAM in the same console, and MS
// milliseconds later sets the window to LATER_COLS x LATER_ROWS, as a sysop
// resizing the window would; ends with PROGRAM's status. For the Windows
// tests of a program that follows the console's size.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool SetWindow(HANDLE out, int cols, int rows) {
  SMALL_RECT w{0, 0, static_cast<SHORT>(cols - 1), static_cast<SHORT>(rows - 1)};
  return SetConsoleWindowInfo(out, TRUE, &w);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: console_size COLS ROWS LATER_COLS LATER_ROWS MS PROGRAM [ARG...]\n");
    return 2;
  }
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!SetWindow(out, std::atoi(argv[1]), std::atoi(argv[2]))) {
    std::fprintf(stderr, "console_size: cannot size the console (error %lu)\n", GetLastError());
    return 2;
  }
  std::string line;
  for (int i = 6; i < argc; ++i) line += std::string(i > 6 ? " \"" : "\"") + argv[i] + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::fprintf(stderr, "console_size: cannot start %s (error %lu)\n", argv[6], GetLastError());
    return 2;
  }
  if (WaitForSingleObject(pi.hProcess, static_cast<DWORD>(std::atol(argv[5]))) == WAIT_TIMEOUT)
    SetWindow(out, std::atoi(argv[3]), std::atoi(argv[4]));
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(pi.hProcess, &status);
  return static_cast<int>(status);
}
