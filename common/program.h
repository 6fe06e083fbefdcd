// The ways out of a program. Everything a program does runs inside RunProgram,
// which gives the terminal back on every way out before the status is known.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>

class Console;

// Runs body; returns the exit status: 0, the status of a ProgramExit, or the
// code of an IoError after its "Runtime error" line went to out.
int RunProgram(Console& console, const std::function<void()>& body, std::FILE* out);

// The real terminal (/dev/tty, or the Windows console), or the headless
// console when there is none.
std::unique_ptr<Console> OpenConsole();
