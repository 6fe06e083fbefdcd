// The real terminal, showing exactly what the screen model holds: on POSIX
// /dev/tty driven with ECMA-48/xterm sequences (terminal_console-posix.cc),
// on Windows the Win32 console (terminal_console-win32.cc).
#pragma once

#include <memory>

class Console;

// nullptr when the program has no terminal.
std::unique_ptr<Console> OpenTerminalConsole();

// For a program with no terminal of its own (started by su -c, setsid or a
// service manager): the terminal its standard input and output are both on,
// which sends it no signals, so byte 3 is its break key and its window's
// size is looked at again while it waits for a key. nullptr when they are
// not one terminal, and always on Windows, whose console is the standard
// streams' already.
std::unique_ptr<Console> OpenStandardStreamsTerminal();
