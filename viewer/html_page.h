// The lines as a standalone HTML page that looks like the caller's screen:
// a pre block on black in the sixteen VGA colours, Unicode glyphs, as wide
// as the window lets it be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/view_lines.h"

// title and heading (the page's one <h1>; title when empty) are UTF-8 and
// escaped like the text; made (seconds since 1970), when given, is said in
// a line under the box.
std::string HtmlPage(const std::vector<ViewLine>& lines, std::string_view title,
                     std::optional<int64_t> made = std::nullopt, std::string_view heading = {});

// <, >, &, " and ' as entities; everything else unchanged.
std::string HtmlEscape(std::string_view utf8);
