// The real terminal on /dev/tty, driven with ECMA-48/xterm sequences so that
// it shows exactly what the screen model holds.
#pragma once

#include <memory>

class Console;

// nullptr when the program has no terminal.
std::unique_ptr<Console> OpenTerminalConsole();

// The console on an open terminal, which it then owns (tests hand it a
// pseudo-terminal); nullptr, with fd closed, when fd is not a terminal.
std::unique_ptr<Console> TerminalConsoleOn(int fd);
