// The POSIX terminal console (terminal_console-posix.cc) on a terminal the
// caller opened.
#pragma once

#include <memory>

class Console;

// Whether the terminal tells the program of the break key and of its
// window's changes by signals. Only a process's controlling terminal does;
// one it merely has on its standard streams (a session of its own, as
// su -c, setsid or a service manager start) sends them to its own
// foreground processes instead.
enum class TerminalSignals { kSent, kNone };

// The console on an open terminal, which it then owns (tests hand it a
// pseudo-terminal); nullptr, with fd closed, when fd is not a terminal.
std::unique_ptr<Console> TerminalConsoleOn(int fd);

// The console on a terminal that sends no signals: keys read from inFd, the
// screen drawn on outFd, both owned. Byte 3 is the break key, also while the
// program pauses, and the window's size is looked at again while it waits
// for a key. nullptr, both closed, unless they are the same terminal.
std::unique_ptr<Console> TerminalConsoleWithoutSignalsOn(int inFd, int outFd);
