// The commands A, B and C: a new CONFIG.TG directory, bulletin file name or
// avoid-list file name.
#pragma once

#include <string>

#include "common/settings.h"

class Console;

// The value to store for what was typed, or an empty text when the field
// keeps its value: upper case, and for A with a trailing backslash. A path
// of 40 characters without one has no room for it and is not taken.
std::string TextAnswerValue(char key, std::string answer);

// Reads the new value on the input row, stores it unless it is empty, and
// redraws the field either way.
void EditText(Console& console, BulletinSettings& settings, char key);
