// The web page: one self-contained HTML file (inline SVG, no script, no
// other file) with every chart, the all-time totals and the records.
#pragma once

#include <cstdint>
#include <string>

struct HistoryBoard;

// made: when, in seconds since 1970 (UTC).
std::string HistoryPage(const HistoryBoard& board, int64_t made);
