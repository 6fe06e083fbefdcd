// The programs' standard streams carry bytes as they are: a bulletin or an
// ANSI file on standard output must be the same on every host.
#pragma once

// First thing in main, before anything is read or written.
void UseBinaryStandardStreams();

// Whether standard output is a terminal that shows ANSI colours. On Windows,
// a console, switched to take them until the program ends.
bool StandardOutputShowsColour();
