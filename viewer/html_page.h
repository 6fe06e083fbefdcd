// The lines as a standalone HTML page that looks like the caller's screen:
// a pre block on black in the sixteen VGA colours, Unicode glyphs, as wide
// as the window lets it be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/export_date.h"
#include "viewer/view_lines.h"

// title is UTF-8 and escaped like the text; made, when given, is said in a
// line under the box.
std::string HtmlPage(const std::vector<ViewLine>& lines, std::string_view title,
                     const LocalTime* made = nullptr);

// <, >, &, " and ' as entities; everything else unchanged.
std::string HtmlEscape(std::string_view utf8);
