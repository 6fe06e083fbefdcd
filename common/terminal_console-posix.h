// The POSIX terminal console (terminal_console-posix.cc) on a terminal the
// caller opened.
#pragma once

#include <memory>

class Console;

// The console on an open terminal, which it then owns (tests hand it a
// pseudo-terminal); nullptr, with fd closed, when fd is not a terminal.
std::unique_ptr<Console> TerminalConsoleOn(int fd);
