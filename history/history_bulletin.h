// The callers' history bulletin, in the house style of the statistics
// bulletin: a box of CP437 line characters with pipe colour codes, at most
// 79 visible columns and 22 lines, each ended with CR LF. Calls per day over
// the 30 days ending today as bars in half-block steps, the busiest day and
// month, calls per month over the last 12 months, and today's speed mix
// beside the all-time one.
#pragma once

#include <cstdint>
#include <string>

struct HistoryBoard;

inline constexpr int kBulletinDays = 30, kBulletinMonths = 12;

std::string HistoryBulletin(const HistoryBoard& board);

// A count in at most 7 characters: whole up to 999999, then rounded down in
// thousands ("1234k"), millions ("5678M") and so on, so no value widens a line.
std::string CompactCount(int64_t n);

// Bar heights: a count as steps of 0 to steps, nonzero counts at least 1.
int BarSteps(int64_t count, int64_t most, int steps);
