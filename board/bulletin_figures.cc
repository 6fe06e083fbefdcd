/*
 * Pairs each history counter's total with today's count, row by row, and puts the date last,
 * giving each figure the width of its field.
 */
#include "board/bulletin_figures.h"

std::vector<BulletinFigure> BulletinFigures(const HistoryTotals& totals,
                                            const HistoryRecord& today) {
  std::vector<BulletinFigure> figures;
  for (int k = 0; k < kCounterCount; ++k) {
    const CounterField& field = kHistoryCounters[k];
    std::string label(field.bulletin);
    figures.push_back({label, BulletinFigure::kTotal, std::to_string(totals.counts[k]),
                       kTotalColumns});
    // Kilobyte counts get 7 columns here instead of 8.
    figures.push_back({label, BulletinFigure::kToday, std::to_string(today.Count(k)),
                       field.kilobytes ? kTodayKBColumns : kTodayColumns});
  }
  figures.push_back({"", BulletinFigure::kDate, today.date(), kDateColumns});
  return figures;
}
