// The fold as one JSON object: the board, when it was made, the counts of
// records, the totals, the busiest day, week and month, every month from the
// first to the last that a record names, and the 366 days ending today.
#pragma once

#include <string>
#include <string_view>

struct HistoryBoard;

std::string HistoryJson(const HistoryBoard& board, std::string_view generated);

// text (UTF-8) as a JSON string, quotes included.
std::string JsonString(std::string_view text);
