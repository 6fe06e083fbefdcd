#include "common/terminal_console.h"

#include "common/console.h"

std::unique_ptr<Console> OpenTerminalConsole() { return nullptr; }
