// The command loop: one letter A to Q per pass, until Q.
#pragma once

#include <string_view>

#include "common/settings.h"

class Console;
struct ScreenView;

// Waits for one of the allowed keys (letters taken in either case), echoes
// it upper-cased and ends the line. Other keys are ignored without a trace.
// view is the screen while it waits.
char ReadChoice(Console& console, std::string_view allowed, const ScreenView& view);

// Runs the command of key; Q sets quit.
void RunCommand(Console& console, BulletinSettings& settings, char key, bool& quit);

// Prompts at the command row and runs commands until Q.
void CommandLoop(Console& console, BulletinSettings& settings);
