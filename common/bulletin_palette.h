// A bulletin's colours, from the settings' twelve colour fields as stored.
#pragma once

#include <string>

#include "common/settings.h"

struct BulletinPalette {
  std::string programInfo, border, category, totals, today, rates, percents, topFiles,
      downloads, ranking, name, date;
};

BulletinPalette PaletteOf(const BulletinSettings& settings);
