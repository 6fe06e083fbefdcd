// The break key on Windows: an event that the console control handler sets
// with the break flag, so a console wait wakes up; Windows only.
#pragma once

#include <windows.h>

HANDLE BreakEvent();
