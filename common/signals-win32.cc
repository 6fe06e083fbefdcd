// The events from outside on Windows, through a console control handler,
// which runs on a thread of its own: Ctrl-C and Ctrl-Break are the break
// key; closing the console, logging off and shutting down end the program
// as SIGHUP and SIGTERM do on Linux.
#include <windows.h>

#include <string>

#include "common/signals.h"
#include "common/win32_break.h"
#include "common/win32_text.h"

namespace {

// What a program ended by its console's closing returns, as a shell on
// Linux reports a program ended by SIGHUP.
constexpr UINT kClosedStatus = 129;

volatile LONG g_break = 0;
HANDLE g_breakEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
void (*volatile g_restorer)() = nullptr;
wchar_t g_temp[32768];
volatile LONG g_tempSet = 0;

BOOL WINAPI OnControl(DWORD type) {
  if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
    RequestBreak();
    return TRUE;
  }
  if (g_tempSet) DeleteFileW(g_temp);
  if (auto fn = g_restorer) fn();
  ExitProcess(kClosedStatus);
}

// A crash must not leave the console without a cursor or in our colours.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (auto fn = g_restorer) fn();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallSignalHandlers() {
  SetConsoleCtrlHandler(OnControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
}

HANDLE BreakEvent() { return g_breakEvent; }
bool BreakRequested() { return g_break != 0; }
void RequestBreak() {
  InterlockedExchange(&g_break, 1);
  SetEvent(g_breakEvent);
}
void ClearBreak() {
  InterlockedExchange(&g_break, 0);
  ResetEvent(g_breakEvent);
}

void SetTerminalRestorer(void (*restore)()) { g_restorer = restore; }

PendingTempFile::PendingTempFile(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  size_t n = wide.size() < sizeof g_temp / sizeof *g_temp - 1 ? wide.size()
                                                              : sizeof g_temp / sizeof *g_temp - 1;
  InterlockedExchange(&g_tempSet, 0);
  wide.copy(g_temp, n);
  g_temp[n] = 0;
  InterlockedExchange(&g_tempSet, 1);
}

PendingTempFile::~PendingTempFile() { Release(); }
void PendingTempFile::Release() { InterlockedExchange(&g_tempSet, 0); }
