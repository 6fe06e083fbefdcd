// The title of a bulletin's web page: what the bulletin says it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "viewer/view_lines.h"

// The board's name and the date, as the bulletin's box shows them in the
// right panel of its last two rows ("The Example Board, 08/01/96"), in
// UTF-8; fallback when the lines are not such a box or both are blank.
std::string PageTitle(const std::vector<ViewLine>& lines, std::string_view fallback);

// The board's name alone, as that box shows it, in UTF-8; empty when the
// lines are not such a box or the name is blank.
std::string BoxBoardName(const std::vector<ViewLine>& lines);
