// The events that reach a program from outside: the break key (Ctrl-C, as
// SIGINT or as byte 3 in the input) and the signals that end it (SIGTERM,
// SIGHUP). Handlers only set a flag, or give the terminal back and remove a
// half-written temporary file before the signal takes its course; an ending
// signal does so where the program's one thread stands, so the terminal's
// restore never comes before the rest of a drawing. The break
// key sets its flag and wakes whatever the program waits in; a file call the
// system does not give back even then (a hung network share) ends the
// program from outside after a moment, as the break key would: "^C", the
// terminal back, no temporary file, status 255. On Windows a
// console control handler stands in for the signals: Ctrl-C and Ctrl-Break
// are the break key, closing the console ends the program as SIGHUP does.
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

// Where the break key's "^C" goes when it ends the program from outside.
void SetBreakOutput(int fd, const char* text);

// While alive, the program is in a file call that may block.
class BlockingCall {
 public:
  BlockingCall();
  ~BlockingCall();
  BlockingCall(const BlockingCall&) = delete;
  BlockingCall& operator=(const BlockingCall&) = delete;
};

// While alive, the break key ends nothing, and a break noted before is
// forgotten: the program's work is done (the bulletin is in place) and what
// is left only reports it.
class BreakIgnored {
 public:
  BreakIgnored();
  ~BreakIgnored();
  BreakIgnored(const BreakIgnored&) = delete;
  BreakIgnored& operator=(const BreakIgnored&) = delete;
};

// While alive, an ending signal removes this file first.
class PendingTempFile {
 public:
  explicit PendingTempFile(const std::string& path);
  ~PendingTempFile();
  void Release();
  PendingTempFile(const PendingTempFile&) = delete;
  PendingTempFile& operator=(const PendingTempFile&) = delete;
};
