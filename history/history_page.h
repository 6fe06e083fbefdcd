// The web page: one self-contained HTML file (inline SVG, no script, no
// other file) with every chart, the all-time totals and the records.
#pragma once

#include <string>
#include <string_view>

struct HistoryBoard;

std::string HistoryPage(const HistoryBoard& board, std::string_view generated);
