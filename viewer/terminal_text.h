// The lines as a modern terminal shows them: UTF-8 glyphs, colours as SGR.
#pragma once

#include <string>
#include <vector>

#include "viewer/view_lines.h"

// Every byte becomes its PC glyph, control bytes included, so a file cannot
// drive the terminal. Lines end with LF. Colours set by the file are reset at
// the end.
std::string TerminalText(const std::vector<ViewLine>& lines);
