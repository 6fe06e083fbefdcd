// The real terminal, showing exactly what the screen model holds: on POSIX
// /dev/tty driven with ECMA-48/xterm sequences (terminal_console-posix.cc),
// on Windows the Win32 console (terminal_console-win32.cc).
#pragma once

#include <memory>

class Console;

// nullptr when the program has no terminal.
std::unique_ptr<Console> OpenTerminalConsole();
