// The events that reach a program from outside: the break key (Ctrl-C, as
// SIGINT or as byte 3 in the input) and the signals that end it (SIGTERM,
// SIGHUP). Handlers only set a flag, or give the terminal back and remove a
// half-written temporary file before the signal takes its course. On Windows
// a console control handler stands in for them: Ctrl-C and Ctrl-Break are
// the break key, closing the console ends the program as SIGHUP does.
#pragma once

#include <string>

void InstallSignalHandlers();

bool BreakRequested();
void RequestBreak();
void ClearBreak();

// Called by the handlers of ending signals; must be async-signal-safe.
void SetTerminalRestorer(void (*restore)());

// While alive, an ending signal removes this file first.
class PendingTempFile {
 public:
  explicit PendingTempFile(const std::string& path);
  ~PendingTempFile();
  void Release();
  PendingTempFile(const PendingTempFile&) = delete;
  PendingTempFile& operator=(const PendingTempFile&) = delete;
};
