// The events that reach a program from outside: the break key (Ctrl-C, as
// SIGINT or as byte 3 in the input) and the signals that end it (SIGTERM,
// SIGHUP). Handlers only set a flag, or give the terminal back and remove a
// half-written temporary file before the signal takes its course.
#pragma once

#include <string>

void InstallSignalHandlers();

bool BreakRequested();
void RequestBreak();
void ClearBreak();

// Called by the handlers of ending signals; must be async-signal-safe.
void SetTerminalRestorer(void (*restore)());

// The terminal's size changes (SIGWINCH). Each change also makes a byte
// readable on SizeChangeFd(), so a wait that polls it cannot miss one that
// comes just before it starts. SizeChangeFd() is -1 until watching starts.
void WatchTerminalSize();
int SizeChangeFd();
// True when the size changed since the last call.
bool TakeSizeChange();

// While alive, an ending signal removes this file first.
class PendingTempFile {
 public:
  explicit PendingTempFile(const std::string& path);
  ~PendingTempFile();
  void Release();
  PendingTempFile(const PendingTempFile&) = delete;
  PendingTempFile& operator=(const PendingTempFile&) = delete;
};
