// The real terminal on /dev/tty, driven with ECMA-48/xterm sequences so that
// it shows exactly what the screen model holds.
#pragma once

#include <memory>

class Console;

// nullptr when the program has no terminal.
std::unique_ptr<Console> OpenTerminalConsole();
