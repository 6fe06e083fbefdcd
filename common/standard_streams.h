// The programs' standard streams carry bytes as they are: a bulletin or an
// ANSI file on standard output must be the same on every host.
#pragma once

#include <string_view>

// First thing in main, before anything is read or written.
void UseBinaryStandardStreams();

// Whether standard output is a terminal that shows ANSI colours. On Windows,
// a console: one that takes the escapes is switched to them until the
// program ends; an older one shows them as its own colours (see below).
bool StandardOutputShowsColour();

// Writes text (UTF-8, with SGR colour escapes where colour was asked) to
// standard output; false on a write error. To a file or a pipe these are the
// bytes as they are, on every host. To a Windows console the text goes as
// Unicode, so no code page is in the way, and on a console without escapes
// their colours become the console's attributes.
bool WriteStandardOutputText(std::string_view text);
