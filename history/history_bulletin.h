// The callers' history bulletin, in the house style of the statistics
// bulletin: a box of CP437 line characters with pipe colour codes, at most
// 79 visible columns and 22 lines, each ended with CR LF. The board's first
// and last day and its age; calls per day over the 30 days ending today as
// bars in half-block steps, with the busiest day; calls per month over the
// last 12 months (only those the history has) and per year over the last 8
// years (when it spans more than a year), with the busiest month; and
// today's speed mix beside the all-time one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct HistoryBoard;

inline constexpr int kBulletinDays = 30, kBulletinMonths = 12, kBulletinYears = 8;

std::string HistoryBulletin(const HistoryBoard& board);

// A count in at most 7 characters: whole up to 999999, then rounded down in
// thousands ("1234k"), millions ("5678M") and so on, so no value widens a line.
std::string CompactCount(int64_t n);

// Bar heights: a count as steps of 0 to steps, nonzero counts at least 1.
int BarSteps(int64_t count, int64_t most, int steps);

// The whole years and months from the first day to the last ("1 year
// 1 month"); "unknown" without both or when the last comes first.
std::string AgeText(std::optional<int> firstDay, std::optional<int> lastDay);
