// The lines as an ANSI file for board software: CP437 bytes as they are,
// colours as SGR sequences in the classic form that DOS-era ANSI terminals
// know (bold for the bright colours, no 90-97).
#pragma once

#include <string>
#include <vector>

#include "viewer/view_lines.h"

// Each colour code becomes one sequence that sets the whole state ("0",
// then bold, foreground and background as far as the file has set them),
// since those terminals cannot turn bold off alone. Lines end with CR LF;
// colours set by the file are reset at the end.
std::string AnsiFile(const std::vector<ViewLine>& lines);
