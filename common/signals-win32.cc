// The events from outside on Windows, through a console control handler,
// which runs on a thread of its own: Ctrl-C and Ctrl-Break are the break
// key; closing the console, logging off and shutting down end the program
// as SIGHUP and SIGTERM do on Linux. A file call that the break key finds
// waiting is cancelled; one that does not come back even then (a hung
// network share) ends the program from the handler, as the break key would.
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>

#include "common/signals.h"
#include "common/win32_break.h"
#include "common/win32_text.h"

namespace {

// What a program ended by its console's closing returns, as a shell on
// Linux reports a program ended by SIGHUP.
constexpr UINT kClosedStatus = 129;

constexpr DWORD kGraceMs = 500;  // for a cancelled call to come back

volatile LONG g_break = 0;
HANDLE g_breakEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
void (*volatile g_restorer)() = nullptr;
wchar_t g_temp[32768];
volatile LONG g_tempSet = 0;

// The serial number of the blocking call the main thread is in; 0 outside
// one; kTaken once the handler ends the program around it.
constexpr unsigned kTaken = ~0u;
std::atomic<unsigned> g_waitingCall{0};
unsigned g_callSerial = 0;
HANDLE g_mainThread = nullptr;
std::atomic<int> g_breakFd{-1};
std::atomic<const char*> g_breakText{"^C\r\n"};
void (*volatile g_breakWriter)() = nullptr;

void CleanUp() {
  if (g_tempSet) DeleteFileW(g_temp);
  if (auto fn = g_restorer) fn();
}

[[noreturn]] void EndFromOutside() {
  int fd = g_breakFd;
  const char* text = g_breakText;
  if (auto write = g_breakWriter) {
    write();
  } else if (fd >= 0) {
    DWORD done;
    WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), text, std::strlen(text), &done,
              nullptr);
  }
  CleanUp();
  ExitProcess(255);
}

BOOL WINAPI OnControl(DWORD type) {
  if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
    RequestBreak();
    unsigned call = g_waitingCall;
    if (call == 0) return TRUE;
    if (g_mainThread) CancelSynchronousIo(g_mainThread);
    Sleep(kGraceMs);
    if (g_waitingCall.compare_exchange_strong(call, kTaken)) EndFromOutside();
    return TRUE;
  }
  CleanUp();
  ExitProcess(kClosedStatus);
}

// A crash must not leave the console without a cursor or in our colours.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (auto fn = g_restorer) fn();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallSignalHandlers() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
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

void SetBreakOutput(int fd, const char* text) {
  g_breakText = text;
  g_breakFd = fd;
}

void SetBreakWriter(void (*write)()) { g_breakWriter = write; }

BlockingCall::BlockingCall() {
  if (++g_callSerial == kTaken) g_callSerial = 1;
  g_waitingCall = g_callSerial;
}

BlockingCall::~BlockingCall() {
  if (g_waitingCall.exchange(0) == kTaken)
    for (;;) Sleep(INFINITE);  // the handler is ending the program
}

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
