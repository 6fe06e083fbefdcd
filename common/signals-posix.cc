#include "common/signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "common/system_calls-posix.h"

namespace {

std::atomic<int> breakFlag{0};
std::atomic<int> breakIgnored{0};
void (*volatile restorer)() = nullptr;
char tempPath[4096];
volatile sig_atomic_t tempSet = 0;

// The break key and the ending signals are taken by a thread of its own (the
// program's work stays in the main thread; a writer writing behind it is
// waited for there), so that they still end a program the system holds in
// a call that no signal cuts short, as a hung network share does. Every
// other thread blocks them.
pthread_t mainThread;
constexpr int kWake = SIGUSR1;    // cuts short what the main thread waits in
constexpr int kEndHere = SIGUSR2;  // the main thread ends by endingSignal
std::atomic<int> endingSignal{SIGTERM};
constexpr long kGraceMs = 500;  // for a call to come back once woken
// The serial number of the blocking call the main thread is in; 0 outside
// one; kTaken once the break thread ends the program around it.
constexpr unsigned kTaken = ~0u;
std::atomic<unsigned> waitingCall{0};
unsigned callSerial = 0;
std::atomic<int> breakFd{-1};
std::atomic<const char*> breakText{"^C\r\n"};

void OnBreak(int) {
  if (!breakIgnored) breakFlag = 1;
}
void OnWake(int) {}

int sizePipe[2] = {-1, -1};

void OnSizeChange(int) {
  int saved = errno;
  ssize_t ignored = write(sizePipe[1], "w", 1);  // a full pipe already says so
  (void)ignored;
  errno = saved;
}

// Gives the terminal back, removes the temporary file and ends the program
// by sig. Async-signal-safe.
[[noreturn]] void EndBy(int sig) {
  if (tempSet) unlink(tempPath);
  if (auto fn = restorer) fn();
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void OnEnd(int sig) { EndBy(sig); }
void OnEndHere(int) { EndBy(endingSignal); }

[[noreturn]] void EndFromOutside() {
  int fd = breakFd;
  const char* text = breakText;
  if (fd >= 0) {
    ssize_t ignored = write(fd, text, strlen(text));
    (void)ignored;
  }
  if (tempSet) unlink(tempPath);
  if (auto fn = restorer) fn();
  _exit(255);
}

// Ends the program from this thread when the main thread is in a file
// call, where it draws nothing.
void EndAroundCall(int sig) {
  unsigned call = waitingCall;
  if (call != 0 && call != kTaken && waitingCall.compare_exchange_strong(call, kTaken)) EndBy(sig);
}

// An ending signal ends the program where the main thread stands, so the
// terminal's restore comes after whatever it was drawing; a main thread held
// in a file call, even one it enters after the hand-over and the system does
// not give back, is ended around it from here.
void TakeEnding(int sig) {
  EndAroundCall(sig);
  endingSignal = sig;
  pthread_kill(mainThread, kEndHere);
  timespec grace{0, kGraceMs * 1000000};
  while (nanosleep(&grace, &grace) != 0) {
  }
  EndAroundCall(sig);
}

void* TakeBreaks(void*) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  for (;;) {
    int sig;
    if (sigwait(&set, &sig) != 0) continue;
    if (sig != SIGINT) {
      TakeEnding(sig);
      continue;
    }
    if (breakIgnored) continue;
    breakFlag = 1;
    pthread_kill(mainThread, kWake);
    unsigned call = waitingCall;
    if (call == 0) continue;
    timespec grace{0, kGraceMs * 1000000};
    while (nanosleep(&grace, &grace) != 0) {
    }
    if (waitingCall.compare_exchange_strong(call, kTaken)) EndFromOutside();
  }
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnWake;  // no SA_RESTART: a waiting key read or file call must wake up
  sigaction(kWake, &sa, nullptr);
  // No other signal runs in between: the terminal's restore goes out whole
  // before the program ends.
  sigfillset(&sa.sa_mask);
  sa.sa_handler = OnEndHere;
  sigaction(kEndHere, &sa, nullptr);
  sa.sa_handler = OnEnd;
  // A crash must not leave the sysop's terminal raw and without a cursor.
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(crash, &sa, nullptr);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &sa, nullptr);

  mainThread = pthread_self();
  constexpr int kTakenSignals[] = {SIGINT, SIGTERM, SIGHUP};
  sigset_t taken, all, before;
  sigemptyset(&taken);
  for (int sig : kTakenSignals) sigaddset(&taken, sig);
  // The break thread starts with every signal blocked and keeps it so: it
  // only waits for its own.
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  pthread_t taker;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  bool started = pthread_create(&taker, &attr, TakeBreaks, nullptr) == 0;
  pthread_attr_destroy(&attr);
  if (started) {
    for (int sig : kTakenSignals) sigaddset(&before, sig);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return;
  }
  // Plain handlers: only calls they can cut short end.
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  sigfillset(&sa.sa_mask);
  sa.sa_handler = OnEnd;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnBreak;
  sigaction(SIGINT, &sa, nullptr);
  pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
}

bool BreakRequested() { return breakFlag != 0; }
void RequestBreak() {
  if (!breakIgnored) breakFlag = 1;
}
void ClearBreak() { breakFlag = 0; }

void SetTerminalRestorer(void (*restore)()) { restorer = restore; }

void SetBreakOutput(int fd, const char* text) {
  breakText = text;
  breakFd = fd;
}

BlockingCall::BlockingCall() {
  if (++callSerial == kTaken) callSerial = 1;
  waitingCall = callSerial;
}

BlockingCall::~BlockingCall() {
  if (waitingCall.exchange(0) == kTaken)
    for (;;) pause();  // the break thread is ending the program
}

void WatchTerminalSize() {
  if (sizePipe[0] >= 0 || OpenNonBlockingPipe(sizePipe) != 0) return;
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnSizeChange;
  // File operations carry on through it; a key wait sees the pipe instead.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
}

int SizeChangeFd() { return sizePipe[0]; }

bool TakeSizeChange() {
  if (sizePipe[0] < 0) return false;
  bool changed = false;
  char buf[64];
  while (read(sizePipe[0], buf, sizeof buf) > 0) changed = true;
  return changed;
}

BreakIgnored::BreakIgnored() {
  breakIgnored = 1;
  breakFlag = 0;
}
BreakIgnored::~BreakIgnored() { breakIgnored = 0; }

PendingTempFile::PendingTempFile(const std::string& path) {
  size_t n = path.size() < sizeof tempPath - 1 ? path.size() : sizeof tempPath - 1;
  tempSet = 0;
  memcpy(tempPath, path.data(), n);
  tempPath[n] = 0;
  tempSet = 1;
}

PendingTempFile::~PendingTempFile() { Release(); }
void PendingTempFile::Release() { tempSet = 0; }
