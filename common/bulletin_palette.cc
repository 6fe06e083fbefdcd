/*
 * Fills the palette by position, so the values must stay in the order BulletinPalette declares its
 * members; all are strings, and a swap would still compile.
 */
#include "common/bulletin_palette.h"

BulletinPalette PaletteOf(const BulletinSettings& s) {
  return {s.programInfoColor(), s.borderColor(),        s.categoryColor(),
          s.totalsColor(),      s.todayTotalsColor(),   s.bpsRatesColor(),
          s.bpsPercentsColor(), s.topFilesColor(),      s.fileDownloadsColor(),
          s.fileRankingColor(), s.bbsNameColor(),       s.dateColor()};
}
