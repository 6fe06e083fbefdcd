// The ways out of a program. Everything a program does runs inside RunProgram,
// which gives the terminal back on every way out before the status is known.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Console;
struct BoardOwner;

// Ends the program with a status once whatever it had to say is on screen.
struct ProgramExit {
  int status;
};

// Runs body; returns the exit status: 0, the status of a ProgramExit, or the
// code of an IoError after its "Runtime error" line went to out. A file
// operation that the break key cut short ends with the break instead.
int RunProgram(Console& console, const std::function<void()>& body, std::FILE* out);

// The console of a program a sysop works in (the editor): the real terminal
// (/dev/tty, or the Windows console); without one, the terminal standard
// input and output are on (under su -c or setsid); the headless console
// when neither is.
std::unique_ptr<Console> OpenConsole();
// The real terminal, or else a headless console that keeps quiet (see
// headless_console.h): for a program run unattended, whose clean run has
// nothing to say, also under su -c or setsid.
std::unique_ptr<Console> OpenQuietConsole(const char* name);

// Before anything of the board is opened: enters the folders of -C in turn
// and, run as root, becomes the owner of the folder reached (see
// board_owner.h). Nothing, or the status to end with after its one line on
// standard error. owner, when given, gets who was found before the switch.
std::optional<int> StartInBoardFolder(const std::vector<std::string>& folders, const char* name,
                                      BoardOwner* owner = nullptr);

// The start of a program that takes no operands (vornedal, vornedal-config):
// --help and --version answered, a wrong command line refused, each ignored
// word told of, then StartInBoardFolder. Nothing, or the status to end with.
std::optional<int> StartWithoutOperands(int argc, char** argv, const char* name,
                                        const char* usage);
