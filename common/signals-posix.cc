#include "common/signals.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_break = 0;
void (*volatile g_restorer)() = nullptr;
char g_temp[4096];
volatile sig_atomic_t g_temp_set = 0;

void OnBreak(int) { g_break = 1; }

void OnEnd(int sig) {
  if (g_temp_set) unlink(g_temp);
  if (auto fn = g_restorer) fn();
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void InstallSignalHandlers() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnBreak;  // no SA_RESTART: a waiting key read must wake up
  sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = OnEnd;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
  // A crash must not leave the sysop's terminal raw and without a cursor.
  for (int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(crash, &sa, nullptr);
  sa.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &sa, nullptr);
}

bool BreakRequested() { return g_break != 0; }
void RequestBreak() { g_break = 1; }
void ClearBreak() { g_break = 0; }

void SetTerminalRestorer(void (*restore)()) { g_restorer = restore; }

PendingTempFile::PendingTempFile(const std::string& path) {
  size_t n = path.size() < sizeof g_temp - 1 ? path.size() : sizeof g_temp - 1;
  g_temp_set = 0;
  memcpy(g_temp, path.data(), n);
  g_temp[n] = 0;
  g_temp_set = 1;
}

PendingTempFile::~PendingTempFile() { Release(); }
void PendingTempFile::Release() { g_temp_set = 0; }
