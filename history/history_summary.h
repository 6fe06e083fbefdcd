// What vornedal-history prints when no output is asked for: the totals, the
// busiest day, week and month, and the last 30 days as a one-line bar chart.
#pragma once

#include <cstdint>
#include <string>

struct HistoryBoard;

inline constexpr int kSummaryDays = 30;

// "1 call", "2 calls"; "1 record", "2 records": counts in words, as the
// page gives them too.
std::string Calls(int64_t n);
std::string Records(uint64_t n);

// UTF-8 text, lines ended with LF.
std::string HistorySummary(const HistoryBoard& board);
