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

volatile LONG breakFlag = 0;
volatile LONG breakIgnored = 0;
HANDLE breakEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
void (*volatile restorer)() = nullptr;
wchar_t tempPath[32768];
volatile LONG tempSet = 0;

// The serial number of the blocking call the main thread is in; 0 outside
// one; kTaken once the handler ends the program around it.
constexpr unsigned kTaken = ~0u;
std::atomic<unsigned> waitingCall{0};
unsigned callSerial = 0;
HANDLE mainThread = nullptr;
std::atomic<int> breakFd{-1};
std::atomic<const char*> breakText{"^C\r\n"};
void (*volatile breakWriter)() = nullptr;

void CleanUp() {
  if (tempSet) DeleteFileW(tempPath);
  if (auto fn = restorer) fn();
}

[[noreturn]] void EndFromOutside() {
  int fd = breakFd;
  const char* text = breakText;
  if (auto write = breakWriter) {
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
    if (breakIgnored) return TRUE;
    RequestBreak();
    unsigned call = waitingCall;
    if (call == 0) return TRUE;
    if (mainThread) CancelSynchronousIo(mainThread);
    Sleep(kGraceMs);
    if (waitingCall.compare_exchange_strong(call, kTaken)) EndFromOutside();
    return TRUE;
  }
  CleanUp();
  ExitProcess(kClosedStatus);
}

// A crash must not leave the console without a cursor or in our colours.
LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  if (auto fn = restorer) fn();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallSignalHandlers() {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &mainThread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  SetConsoleCtrlHandler(OnControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
}

HANDLE BreakEvent() { return breakEvent; }
bool BreakRequested() { return breakFlag != 0; }
void RequestBreak() {
  if (breakIgnored) return;
  InterlockedExchange(&breakFlag, 1);
  SetEvent(breakEvent);
}
void ClearBreak() {
  InterlockedExchange(&breakFlag, 0);
  ResetEvent(breakEvent);
}

void SetTerminalRestorer(void (*restore)()) { restorer = restore; }

void SetBreakOutput(int fd, const char* text) {
  breakText = text;
  breakFd = fd;
}

void SetBreakWriter(void (*write)()) { breakWriter = write; }

BlockingCall::BlockingCall() {
  if (++callSerial == kTaken) callSerial = 1;
  waitingCall = callSerial;
}

BlockingCall::~BlockingCall() {
  if (waitingCall.exchange(0) == kTaken)
    for (;;) Sleep(INFINITE);  // the handler is ending the program
}

BreakIgnored::BreakIgnored() {
  InterlockedExchange(&breakIgnored, 1);
  ClearBreak();
}
BreakIgnored::~BreakIgnored() { InterlockedExchange(&breakIgnored, 0); }

PendingTempFile::PendingTempFile(const std::string& path) {
  std::wstring wide = WideFromUtf8(path);
  size_t n = wide.size() < sizeof tempPath / sizeof *tempPath - 1 ? wide.size()
                                                              : sizeof tempPath / sizeof *tempPath - 1;
  InterlockedExchange(&tempSet, 0);
  wide.copy(tempPath, n);
  tempPath[n] = 0;
  InterlockedExchange(&tempSet, 1);
}

PendingTempFile::~PendingTempFile() { Release(); }
void PendingTempFile::Release() { InterlockedExchange(&tempSet, 0); }
