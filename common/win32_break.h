// The break key on Windows: an event that the console control handler sets
// with the break flag, so a console wait wakes up; Windows only.
#pragma once

#include <windows.h>

HANDLE BreakEvent();

// What shows the break key's "^C" when the handler ends the program around
// a call that does not come back; used instead of the stream of
// SetBreakOutput, so a console shows it where its cursor stands.
void SetBreakWriter(void (*write)());
